// SPDX-License-Identifier: MIT
#pragma once
#include "statistics/RankingChartDialog.h"

// "读者信息": the ranking chart of the readers.
class ReaderRankingWindow : public RankingChartDialog
{
    Q_OBJECT
public:
    explicit ReaderRankingWindow(SharedConnection &db, QWidget *parent = nullptr);
};
