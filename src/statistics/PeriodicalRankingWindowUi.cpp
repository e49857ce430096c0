// SPDX-License-Identifier: MIT
#include "statistics/PeriodicalRankingWindowUi.h"

// Passes the periodicals kind and title to RankingChartDialog, which loads the chart when first
// shown.
PeriodicalRankingWindow::PeriodicalRankingWindow(SharedConnection &db, QWidget *parent)
    : RankingChartDialog(db, Rankings::Kind::Periodicals, QStringLiteral("期刊统计"), parent)
{
    setObjectName(QStringLiteral("QkChartFm"));
}
