// SPDX-License-Identifier: MIT
#include "circulation/ReceiptPrinterWindowUi.h"
#include "circulation/PosPrinterSettings.h"
#include "circulation/Receipt.h"
#include "circulation/ReceiptPrinter.h"
#include "foundation/DayClock.h"
#include "foundation/LoginSession.h"
#include "foundation/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

ReceiptPrinterWindow::ReceiptPrinterWindow(LoginSession &session, QWidget *parent, const QString &iniPath)
    : QDialog(parent), m_session(session), m_iniPath(iniPath.isEmpty() ? AppConfig::defaultIniPath() : iniPath)
{
    setObjectName(QStringLiteral("PosPrtSetFm"));
    setWindowTitle(QStringLiteral("Pos打印机设置"));
    m_printAfterLendingCheck = new QCheckBox(QStringLiteral("借出后打印小票"), this);
    m_printAfterLendingCheck->setObjectName(QStringLiteral("CheckBox1"));
    auto *portGroup = new QGroupBox(QStringLiteral("打印机端口选择"), this);
    m_portCombo = new QComboBox(portGroup);
    m_portCombo->setObjectName(QStringLiteral("ComboBox1"));
    // The box is editable so that a port not in the list, such as a file path, can be typed.
    m_portCombo->setEditable(true);
    m_portCombo->addItems(PosPrinterSettings::ports());
    (new QVBoxLayout(portGroup))->addWidget(m_portCombo);
    auto *textGroup = new QGroupBox(QStringLiteral("打印测试内容:"), this);
    m_testTextEdit = new QLineEdit(QStringLiteral("打印测试内容ABCD"), textGroup);
    m_testTextEdit->setObjectName(QStringLiteral("Edit1"));
    (new QVBoxLayout(textGroup))->addWidget(m_testTextEdit);
    auto button = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        // autoDefault is off so that Enter in the test text box presses no button.
        b->setAutoDefault(false);
        return b;
    };
    m_applyButton = button("Button1", QStringLiteral("应用"));
    m_testPrintButton = button("Button3", QStringLiteral("打印测试"));
    m_closeButton = button("Button2", QStringLiteral("退出"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_applyButton);
    buttons->addWidget(m_testPrintButton);
    buttons->addWidget(m_closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_printAfterLendingCheck);
    layout->addWidget(portGroup);
    layout->addWidget(textGroup);
    layout->addLayout(buttons);

    connect(m_applyButton, &QPushButton::clicked, this, &ReceiptPrinterWindow::applySettings);
    connect(m_testPrintButton, &QPushButton::clicked, this, &ReceiptPrinterWindow::printTest);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);

    // The settings start from the session's config as loaded, not reread from the ini file. The
    // box is ticked only when the value is exactly "1".
    m_printAfterLendingCheck->setChecked(m_session.config.jieChuHouDaYin == QLatin1String("1"));
    // On an editable box this shows the stored text even when it is not one of the listed ports.
    m_portCombo->setCurrentText(m_session.config.posPort);
}

void ReceiptPrinterWindow::applySettings()
{
    QString error;
    // The chosen port and the tick are written to m_iniPath. On failure the reason is shown and
    // the window stays open.
    if (!PosPrinterSettings::save(m_iniPath, m_portCombo->currentText(), m_printAfterLendingCheck->isChecked(), m_session, &error)) {
        Messages::warn(this, error);
        return;
    }
    // The window closes only after a successful save.
    Messages::info(this, QStringLiteral("修改完毕,重启软件后生效!"));
    accept();
}

void ReceiptPrinterWindow::printTest()
{
    // The port in the box, not the stored one; a port that does not answer within a
    // few seconds counts as a failure.
    const QByteArray bytes = Receipt::test(m_session.config.softname, m_session.OperatorName, DayClock::now(),
                                           m_testTextEdit->text());
    // This waits up to 3000 ms; after a timeout the writer thread keeps running. No error text is
    // requested, so the operator sees only "失败!".
    if (!ReceiptPrinter::sendAndWait(m_portCombo->currentText(), bytes, 3000))
        Messages::warn(this, QStringLiteral("失败!"));
}
