// SPDX-License-Identifier: MIT
#pragma once
#include "foundation/DateRangeListUi.h"

class LoginSession;

// Books entered per operator "管理员录入量统计": count and total price per 登记人 in a
// date range; the statement is shown to the operator before it runs.
class OperatorEntryCountWindow : public DateRangeListWindow
{
    Q_OBJECT
public:
    OperatorEntryCountWindow(SharedConnection &db, LoginSession &session, QWidget *parent = nullptr);
    void countPerOperator(); // 统计

private:
    LoginSession &m_session;
};
