// SPDX-License-Identifier: MIT
#include "reftables/PublisherTableWindowUi.h"

PublisherTableWindow::PublisherTableWindow(const SharedConnection &db, QWidget *parent)
    : CodeTableEditorWidget(db, CodeTables::publisher(), QStringLiteral("出版社名设置"), parent)
{
    setObjectName(QStringLiteral("PubFm"));
    // The boxes' captions, in the order of the edited columns: name, ISBN, place.
    setBoxLabels({QStringLiteral("出版社名"), QStringLiteral("ISBN"), QStringLiteral("出版地")});
    // Lets a click on a column head sort the list.
    enableHeaderSort();
}
