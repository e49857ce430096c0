// SPDX-License-Identifier: MIT
#include "maintenance/DatabaseSettingsWindowUi.h"
#include "foundation/ConnectionSettings.h"
#include "foundation/IniFile.h"
#include "foundation/LoginSession.h"
#include "foundation/Messages.h"
#include "foundation/SharedConnection.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Saved as cs when the operator saves without a test.
QString initialServerString()
{
    // A server string with an empty password, user postgres, database book and host localhost, in
    // the argument order that testConnection also uses. It stays m_testedString until a test runs,
    // so a save without a test writes it as cs.
    return ConnectionSettings::serverString(QString(), QStringLiteral("postgres"), QStringLiteral("book"),
                                            QStringLiteral("localhost"));
}
} // namespace

// The server widgets are children of m_serverGroup, so hiding or disabling the group covers them
// all. An empty iniPath falls back to the default ini path.
DatabaseSettingsWindow::DatabaseSettingsWindow(const LoginSession &session, QWidget *parent, const QString &iniPath)
    : QDialog(parent), m_iniPath(iniPath.isEmpty() ? AppConfig::defaultIniPath() : iniPath),
      m_testedString(initialServerString()),
      m_sqliteRadio(new QRadioButton(QStringLiteral("SQLite  (选择本地SQLite数据库可以直接保存)"), this)),
      m_postgresRadio(new QRadioButton(QStringLiteral("PostgreSQL (只有测试连接成功才能保存)"), this)),
      m_serverGroup(new QGroupBox(QStringLiteral("PostgreSQL"), this)), m_serverCombo(new QComboBox(m_serverGroup)),
      m_databaseNameEdit(new QLineEdit(m_serverGroup)), m_userNameEdit(new QLineEdit(m_serverGroup)), m_passwordEdit(new QLineEdit(m_serverGroup)),
      m_saveButton(new QPushButton(QStringLiteral("保存"), this)),
      m_testButton(new QPushButton(QStringLiteral("测试"), m_serverGroup)),
      m_closeButton(new QPushButton(QStringLiteral("退出"), this))
{
    setWindowTitle(QStringLiteral("数据库设置"));
    m_sqliteRadio->setObjectName(QStringLiteral("RadioButton1"));
    m_postgresRadio->setObjectName(QStringLiteral("RadioButton2"));
    m_serverGroup->setObjectName(QStringLiteral("GroupBox1"));
    m_serverCombo->setObjectName(QStringLiteral("ComboBox1"));
    // The server list is editable, so currentText is whatever has been typed, not only a listed
    // item.
    m_serverCombo->setEditable(true);
    m_databaseNameEdit->setObjectName(QStringLiteral("Edit2"));
    m_userNameEdit->setObjectName(QStringLiteral("Edit3"));
    m_passwordEdit->setObjectName(QStringLiteral("Edit4"));
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_saveButton->setObjectName(QStringLiteral("Button1"));
    m_testButton->setObjectName(QStringLiteral("Button2"));
    m_closeButton->setObjectName(QStringLiteral("Button3"));

    auto *form = new QFormLayout(m_serverGroup);
    form->addRow(QStringLiteral("服务器名/ip地址:"), m_serverCombo);
    form->addRow(QStringLiteral("数据库名:"), m_databaseNameEdit);
    form->addRow(QStringLiteral("用户名:"), m_userNameEdit);
    form->addRow(QStringLiteral("密码:"), m_passwordEdit);
    form->addRow(QString(), m_testButton);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_saveButton);
    buttons->addWidget(m_closeButton);
    auto *layout = new QVBoxLayout(this);
    // With a fixed size constraint, the dialog shrinks and grows as applyChoice hides or shows the
    // server group.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_sqliteRadio);
    layout->addWidget(m_postgresRadio);
    layout->addWidget(m_serverGroup);
    layout->addLayout(buttons);

    const IniFile ini(m_iniPath);
    const QString p1 = QStringLiteral("part1");
    // Each box shows its part1 key, or "0" when the key is missing. saveSettings writes these
    // values back trimmed.
    m_serverCombo->setEditText(ini.read(p1, QStringLiteral("ServerName"), QStringLiteral("0")));
    m_databaseNameEdit->setText(ini.read(p1, QStringLiteral("DataBaseName"), QStringLiteral("0")));
    m_userNameEdit->setText(ini.read(p1, QStringLiteral("UserName"), QStringLiteral("0")));
    m_passwordEdit->setText(ini.read(p1, QStringLiteral("PassWord"), QStringLiteral("0")));

    (session.dialect().isServer() ? m_postgresRadio : m_sqliteRadio)->setChecked(true);
    // applyChoice is called once by hand because the radio button is checked before the toggled
    // connection exists.
    applyChoice();
    // Only the SQLite button is connected. The two buttons are exclusive, so its toggled signal
    // fires on every switch between them.
    connect(m_sqliteRadio, &QRadioButton::toggled, this, &DatabaseSettingsWindow::applyChoice);
    connect(m_testButton, &QPushButton::clicked, this, &DatabaseSettingsWindow::testConnection);
    connect(m_saveButton, &QPushButton::clicked, this, &DatabaseSettingsWindow::saveSettings);
    connect(m_closeButton, &QPushButton::clicked, this, &DatabaseSettingsWindow::closeWindow);
}

// For the server, the group is shown and 保存 stays disabled until a test succeeds; for SQLite, the
// group is hidden and 保存 is enabled at once.
void DatabaseSettingsWindow::applyChoice()
{
    const bool server = m_postgresRadio->isChecked();
    m_serverGroup->setVisible(server);
    m_serverGroup->setEnabled(server);
    m_saveButton->setEnabled(!server);
}

// The string is built from the boxes and stored in m_testedString before the connection is tried,
// so even a failed test decides what cs will hold. A failed test leaves the 保存 button as it was.
void DatabaseSettingsWindow::testConnection()
{
    const QString text = ConnectionSettings::serverString(m_passwordEdit->text(), m_userNameEdit->text(), m_databaseNameEdit->text(),
                                                          m_serverCombo->currentText());
    m_testedString = text;
    const ConnectionSettings settings = ConnectionSettings::parse(text);
    // The masked form of the settings is shown before the connection is opened.
    Messages::info(this, settings.maskedText());
    // The test uses its own connection named settings-test, separate from the connection the
    // program works with; it is a local object and ends with this method.
    SharedConnection test(QStringLiteral("settings-test"));
    QString error;
    if (test.open(settings, &error)) {
        Messages::info(this, QStringLiteral("连接成功!"));
        m_saveButton->setEnabled(true);
    } else {
        Messages::warn(this, QStringLiteral("连接失败") + QStringLiteral("\n") + error);
    }
}

// Writes abc ("s" for the server, "a" for SQLite), the four box values and cs, all trimmed. &&
// stops at the first failed write, so the keys written before it stay written.
void DatabaseSettingsWindow::saveSettings()
{
    IniFile ini(m_iniPath);
    const QString p1 = QStringLiteral("part1");
    const bool ok = ini.write(p1, QStringLiteral("abc"),
                              m_postgresRadio->isChecked() ? QStringLiteral("s") : QStringLiteral("a"))
        && ini.write(p1, QStringLiteral("ServerName"), m_serverCombo->currentText().trimmed())
        && ini.write(p1, QStringLiteral("DataBaseName"), m_databaseNameEdit->text().trimmed())
        && ini.write(p1, QStringLiteral("UserName"), m_userNameEdit->text().trimmed())
        && ini.write(p1, QStringLiteral("PassWord"), m_passwordEdit->text().trimmed())
        && ini.write(p1, QStringLiteral("cs"), m_testedString.trimmed());
    if (!ok) {
        Messages::warn(this, QStringLiteral("无法写入配置文件 %1: %2").arg(m_iniPath, ini.errorText()));
        return;
    }
    // The new settings take effect only after a restart; the dialog closes with accept.
    Messages::info(this, QStringLiteral("软件重启后生效!"));
    accept();
}

// Shows the same restart notice even when nothing was saved, then rejects.
void DatabaseSettingsWindow::closeWindow()
{
    Messages::info(this, QStringLiteral("软件重启后生效!"));
    reject();
}
