// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

class QCoreApplication;

// Qt's own Chinese texts for the standard buttons and dialogs (确定, 取消, 是(Y), 否(N),
// the file dialogs), from qtbase_zh_CN.qm in Qt's translations folder (Debian
// qt6-translations-l10n). The desktop program and the guide's screenshots load it at start.
namespace StandardTexts {
// The translation file looked for.
QString chineseFile();
// Installs the translation on app for the rest of the run; false when the file is
// missing or unreadable (the standard texts then stay English).
bool installChinese(QCoreApplication &app);
}
