// SPDX-License-Identifier: MIT
#include "session/AboutWindowUi.h"
#include "foundation/ConnectionSettings.h"
#include "foundation/InstallLocations.h"
#include "foundation/LoginSession.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

// Lays out one selectable, wrapping label per line with the OK button below, then sets a minimum
// width from the widest line.
AboutWindow::AboutWindow(const LoginSession &session, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("关于"));
    const AppConfig &c = session.config;
    auto *layout = new QVBoxLayout(this);
    int widest = 0;
    auto addLine = [&](const QString &name, const QString &text) {
        auto *label = new QLabel(text, this);
        label->setObjectName(name);
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(label);
        // A character's room more: a wrapped label breaks a line that fills it exactly.
        widest = std::max(widest, label->fontMetrics().horizontalAdvance(text + QLatin1Char('M')));
    };
    addLine(QStringLiteral("softname"), c.softname);
    addLine(QStringLiteral("Memo"), c.memo);
    // Shown only when tel, with any caption of its own stripped, is neither empty nor "0".
    const QString tel = telephone(c.tel);
    if (!tel.isEmpty())
        addLine(QStringLiteral("tel"), QStringLiteral("电话: ") + tel);
    // The web line is dropped when the value is blank or "0", as telephone() treats tel.
    const QString web = c.web.trimmed();
    if (!web.isEmpty() && web != QLatin1String("0"))
        addLine(QStringLiteral("web"), QStringLiteral("网址: ") + web);
    addLine(QStringLiteral("company"), c.company);
    addLine(QStringLiteral("database"), QStringLiteral("当前数据库: ") + session.dialect().engineName());
    addLine(QStringLiteral("version"), QStringLiteral("版本: ") + QString::fromLatin1(InstallLocations::kVersion));
    addLine(QStringLiteral("iniFile"), QStringLiteral("设置文件: ") + AppConfig::defaultIniPath());
    // Only an SQLite connection names a database file, so only then is that line added.
    const ConnectionSettings cs = ConnectionSettings::parse(session.config.connectionString());
    if (cs.engine() == ConnectionSettings::Engine::SQLite)
        addLine(QStringLiteral("databaseFile"), QStringLiteral("数据库文件: ") + cs.databaseFile());
    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("Button1"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignRight);
    // Wide enough that each line reads on one line (a wrapped label would make the
    // window as narrow as its words); a longer one, such as a deep path, wraps at
    // two thirds of the screen.
    int room = widest;
    // Without a screen the widest line alone sets the width; with a 1920-pixel-wide available area
    // the cap is 1280.
    if (const QScreen *s = screen())
        room = std::min(room, s->availableGeometry().width() * 2 / 3);
    const QMargins m = layout->contentsMargins();
    // The layout margins are added back, and the width never drops below 40 average characters,
    // however short the lines.
    setMinimumWidth(std::max(room + m.left() + m.right(), fontMetrics().averageCharWidth() * 40));
}

QString AboutWindow::telephone(const QString &tel)
{
    // Matches a leading 电话 with either an ASCII or a full-width colon and the spaces around it; "
    // 电话：123 " gives "123".
    static const QRegularExpression caption(QStringLiteral("^\\s*电话\\s*[:：]\\s*"));
    const QString number = QString(tel).remove(caption).trimmed();
    return number == QLatin1String("0") ? QString() : number;
}
