// SPDX-License-Identifier: MIT
#pragma once
#include "foundation/DateRangeListUi.h"

#include <QVariantList>

class LoginSession;

// "资金统计": the income journal for a date range with its total, a printed report and
// an export.
class IncomeListWindow : public DateRangeListWindow
{
    Q_OBJECT
public:
    IncomeListWindow(SharedConnection &db, LoginSession &session, QWidget *parent = nullptr);

private:
    void listRange(); // 统计
    void printReport(); // 打印
    void openList(const QString &sql, const QVariantList &values = {});
};
