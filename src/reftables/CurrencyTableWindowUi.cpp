// SPDX-License-Identifier: MIT
#include "reftables/CurrencyTableWindowUi.h"

// Edits the 币种 code table under a fixed caption and only sets the form name.
CurrencyTableWindow::CurrencyTableWindow(const SharedConnection &db, QWidget *parent)
    : CodeTableEditorWidget(db, CodeTables::moneyKind(), QStringLiteral("币种设置"), parent)
{
    setObjectName(QStringLiteral("MoneyKindFm"));
}
