// SPDX-License-Identifier: MIT
#include "statistics/BookRankingWindowUi.h"

// Only the object name is set here; the chart and its data come from RankingChartDialog with
// Kind::Books.
BookRankingWindow::BookRankingWindow(SharedConnection &db, QWidget *parent)
    : RankingChartDialog(db, Rankings::Kind::Books, QStringLiteral("图书统计"), parent)
{
    setObjectName(QStringLiteral("BkChartFm"));
}
