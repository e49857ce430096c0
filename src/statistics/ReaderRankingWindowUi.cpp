// SPDX-License-Identifier: MIT
#include "statistics/ReaderRankingWindowUi.h"

ReaderRankingWindow::ReaderRankingWindow(SharedConnection &db, QWidget *parent)
    : RankingChartDialog(db, Rankings::Kind::Readers, QStringLiteral("读者信息"), parent)
{
    setObjectName(QStringLiteral("RdChartFm"));
}
