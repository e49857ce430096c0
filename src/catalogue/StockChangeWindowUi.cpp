// SPDX-License-Identifier: MIT
#include "catalogue/StockChangeWindowUi.h"
#include "catalogue/BookEditing.h"
#include "catalogue/RowEdit.h"
#include "foundation/LoginSession.h"
#include "foundation/Messages.h"
#include "foundation/SharedConnection.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// A modal dialog that edits 数量 of a RowEdit it shares with its caller. 确定 hands the typed text to
// BookEditing::correctStock and closes only when that returns no message, while 取消 cancels every
// edit of the row. Only those two handlers set m_closing, and reject() and closeEvent() refuse to
// close until it is set, so Escape and the window's close box do nothing.
StockChangeWindow::StockChangeWindow(SharedConnection &db, LoginSession &session, RowEdit &row, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_db(db), m_session(session),
      m_row(row)
{
    setObjectName(QStringLiteral("StockModifyFm"));
    setWindowTitle(QStringLiteral("销售库存修改"));
    // The box starts from the row's current text, so a 数量 that was edited but not posted shows as
    // edited.
    m_stockEdit = new QLineEdit(m_row.text(QStringLiteral("数量")), this);
    m_stockEdit->setObjectName(QStringLiteral("Edit1"));
    m_stockEdit->installEventFilter(this);
    m_okButton = new QPushButton(QStringLiteral("确定"), this);
    m_okButton->setObjectName(QStringLiteral("Button1"));
    m_cancelButton = new QPushButton(QStringLiteral("取消"), this);
    m_cancelButton->setObjectName(QStringLiteral("Button2"));
    m_cancelButton->setAutoDefault(false);
    auto *box = new QHBoxLayout;
    box->addWidget(new QLabel(QStringLiteral("库存:"), this));
    box->addWidget(m_stockEdit);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(box);
    layout->addLayout(buttons);
    connect(m_okButton, &QPushButton::clicked, this, &StockChangeWindow::postStock);
    connect(m_cancelButton, &QPushButton::clicked, this, &StockChangeWindow::cancelChanges);
}

bool StockChangeWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Selecting on release makes a single click select the whole number, so typing replaces it.
    if (watched == m_stockEdit && event->type() == QEvent::MouseButtonRelease)
        m_stockEdit->selectAll();
    return QDialog::eventFilter(watched, event);
}

void StockChangeWindow::postStock()
{
    // An empty message means the stock was posted. Otherwise the dialog stays open and the row
    // keeps its edits.
    const QString message = BookEditing::correctStock(m_db, m_row, m_stockEdit->text(), m_session.OperatorName);
    if (!message.isEmpty()) {
        Messages::warn(this, message);
        return;
    }
    m_closing = true;
    accept();
}

void StockChangeWindow::cancelChanges()
{
    m_row.cancel();
    // This must be set before closing, or reject() and closeEvent() would refuse the close.
    m_closing = true;
    QDialog::reject();
}

void StockChangeWindow::reject()
{
    if (m_closing)
        QDialog::reject();
}

void StockChangeWindow::closeEvent(QCloseEvent *event)
{
    if (m_closing)
        event->accept();
    else
        event->ignore();
}
