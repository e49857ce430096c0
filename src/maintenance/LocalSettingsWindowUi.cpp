// SPDX-License-Identifier: MIT
#include "maintenance/LocalSettingsWindowUi.h"
#include "foundation/AppConfig.h"
#include "foundation/IniFile.h"
#include "foundation/Messages.h"
#include "foundation/WindowPartsUi.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Creates a check box parented to `parent`, gives it an object name, and sets its initial tick
// from `on`.
QCheckBox *checkBox(QWidget *parent, const char *name, const QString &text, bool on)
{
    auto *c = new QCheckBox(text, parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setChecked(on);
    return c;
}

// Turns a box into the ini text "1" or "0". The constructor treats only an exact "1" as ticked, so
// a saved value reads back the same way.
QString flag(const QCheckBox *c)
{
    return c->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}
} // namespace

// An empty iniPath falls back to AppConfig's default path. The constructor and saveSettings both
// use m_iniPath, so they read and write the same file.
LocalSettingsWindow::LocalSettingsWindow(QWidget *parent, const QString &iniPath)
    : QDialog(parent), m_iniPath(iniPath.isEmpty() ? AppConfig::defaultIniPath() : iniPath)
{
    setObjectName(QStringLiteral("LocalSetFm"));
    setWindowTitle(QStringLiteral("本机设置"));
    // The file is read once, here. Any value other than exactly "1" (empty, "0", "true") leaves
    // its box unticked.
    const AppConfig c = AppConfig::read(m_iniPath);
    const QString one = QStringLiteral("1");
    auto *group = new QGroupBox(QStringLiteral("扫描枪"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    m_enterFindsCheck = checkBox(group, "CheckBox1", QStringLiteral("借阅时回车即查找物品"), c.winA == one);
    m_boxesCheck = checkBox(group, "CheckBox2", QStringLiteral("扫描后的提示用对话框显示"), c.scanMsgBox == one);
    m_scanReturnCheck = checkBox(group, "CheckBox3", QStringLiteral("扫描即归还"), c.scanReturn == one);
    auto *hint = new QLabel(QStringLiteral("扫描枪输入条码后自动回车; 提示显示在借阅和归还窗口底部的状态栏.\n"
                                           "扫描即归还: 只找到一条未还记录时, 按计算的租金和罚金立即归还."),
                            group);
    auto *inGroup = new QVBoxLayout(group);
    inGroup->addWidget(m_enterFindsCheck);
    inGroup->addWidget(m_boxesCheck);
    inGroup->addWidget(m_scanReturnCheck);
    inGroup->addWidget(hint);

    m_saveButton = WindowParts::button(this, "Button1", QStringLiteral("保存"));
    m_closeButton = WindowParts::button(this, "Button2", QStringLiteral("退出"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_saveButton);
    buttons->addWidget(m_closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);

    connect(m_saveButton, &QPushButton::clicked, this, &LocalSettingsWindow::saveSettings);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

void LocalSettingsWindow::saveSettings()
{
    IniFile ini(m_iniPath);
    const QString p1 = QStringLiteral("part1");
    // The && chain stops at the first write that fails, so the keys after it are not written.
    // errorText then describes that failed write.
    const bool ok = ini.write(p1, QStringLiteral("WinA"), flag(m_enterFindsCheck))
        && ini.write(p1, QStringLiteral("ScanMsgBox"), flag(m_boxesCheck))
        && ini.write(p1, QStringLiteral("ScanReturn"), flag(m_scanReturnCheck));
    // On a failed write the dialog stays open with its ticks, so the operator can save again.
    if (!ok) {
        Messages::warn(this, QStringLiteral("无法写入配置文件 %1: %2").arg(m_iniPath, ini.errorText()));
        return;
    }
    // accept() is reached only after all three keys were written.
    Messages::info(this, QStringLiteral("新的设置重启软件后生效!"));
    accept();
}
