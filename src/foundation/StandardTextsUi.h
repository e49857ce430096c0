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
// Before the application object exists: the dates that Qt writes in the system locale
// (the file dialog's 修改日期) read as Chinese dates, unless LC_ALL names a locale.
void preferChineseDates();
// Installs the translation on app for the rest of the run, with the few texts that file
// lacks (a folder's type in the file dialog), and makes Chinese the default locale (the
// calendar of the date pickers, the file types); false when the file is missing or
// unreadable (the standard texts then stay English).
bool installChinese(QCoreApplication &app);
}
