// SPDX-License-Identifier: MIT
#include "reftables/DocumentTypeTableWindowUi.h"

// Edits the 证件名 table, one name column, under the fixed caption 证件名设置.
DocumentTypeTableWindow::DocumentTypeTableWindow(const SharedConnection &db, QWidget *parent)
    : CodeTableEditorWidget(db, CodeTables::paper(), QStringLiteral("证件名设置"), parent)
{
    setObjectName(QStringLiteral("PaperFm"));
}
