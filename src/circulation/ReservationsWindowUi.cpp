// SPDX-License-Identifier: MIT
#include "circulation/ReservationsWindowUi.h"
#include "circulation/Reservations.h"
#include "foundation/GridWidget.h"
#include "foundation/LoginSession.h"
#include "foundation/Messages.h"
#include "foundation/SharedConnection.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

ReservationsWindow::ReservationsWindow(SharedConnection &db, QWidget *parent) : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("ReserveFm"));
    setWindowTitle(QStringLiteral("读者预定信息"));
    m_grid = new GridWidget(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    // 预定到期时间 is shown as a date and time; the other columns show their raw values.
    m_grid->setColumns({GridColumn("编号"), GridColumn("名称"), GridColumn("条形码"), GridColumn("预定状况"),
                         GridColumn("预定到期时间").dateTime()});
    m_grid->setKeyField(QStringLiteral("编号"));
    // Each button is built with autoDefault off, so a button that takes the focus does not become
    // the dialog's default button for Enter.
    auto button = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    m_cancelAllButton = button("Button2", QStringLiteral("取消全部预定"));
    m_refreshButton = button("Button3", QStringLiteral("刷新"));
    m_closeButton = button("Button4", QStringLiteral("退出"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_cancelAllButton);
    buttons->addWidget(m_refreshButton);
    buttons->addWidget(m_closeButton);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_grid, 1);
    resize(720, 420);

    connect(m_cancelAllButton, &QPushButton::clicked, this, &ReservationsWindow::cancelAllReservations);
    connect(m_refreshButton, &QPushButton::clicked, this, &ReservationsWindow::refresh);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
    // The grid is filled once at construction, so the window opens on the current reserved books.
    refresh();
}

void ReservationsWindow::cancelAllReservations()
{
    // Nothing is cleared unless the operator answers yes to the question.
    if (!Messages::ask(this, Reservations::clearAllQuestion()))
        return;
    // The operator name from the login session goes into the log row. The grid is refreshed
    // whether or not the clearing succeeded, so it always shows what the database now holds.
    Messages::attempt(this, [&] { Reservations::clearAllAs(m_db, LoginSession::current().OperatorName); });
    refresh();
}

void ReservationsWindow::refresh()
{
    // Each refresh reopens the grid on the full list query. A failure is handed to
    // Messages::attempt and does not propagate out of the slot.
    Messages::attempt(this, [&] { m_grid->open(m_db, Reservations::listQuery()); });
}
