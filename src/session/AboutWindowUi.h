// SPDX-License-Identifier: MIT
#pragma once
#include <QDialog>
#include <QString>

class LoginSession;

// The About window: the ini texts and the database in use; "确定" closes it.
class AboutWindow : public QDialog
{
    Q_OBJECT
public:
    explicit AboutWindow(const LoginSession &session, QWidget *parent = nullptr);

    // The ini value tel without a caption "电话:" of its own (older de.ini files carry
    // one, which the window's caption would repeat); empty when tel is empty or "0",
    // the value of an unset key, and then neither the window nor the status bar shows it.
    static QString telephone(const QString &tel);
};
