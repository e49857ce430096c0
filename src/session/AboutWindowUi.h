// SPDX-License-Identifier: MIT
#pragma once
#include <QDialog>

class LoginSession;

// The About window: the ini texts and the database in use; "确定" closes it.
class AboutWindow : public QDialog
{
    Q_OBJECT
public:
    explicit AboutWindow(const LoginSession &session, QWidget *parent = nullptr);
};
