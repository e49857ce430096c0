// SPDX-License-Identifier: MIT
#include "foundation/StandardTextsUi.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace StandardTexts {

QString chineseFile()
{
    return QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).filePath(QStringLiteral("qtbase_zh_CN.qm"));
}

bool installChinese(QCoreApplication &app)
{
    auto *translator = new QTranslator(&app);
    if (translator->load(chineseFile()) && QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    return false;
}

} // namespace StandardTexts
