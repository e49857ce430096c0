// SPDX-License-Identifier: MIT
#include "foundation/StandardTextsUi.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Texts of Qt 6 that qtbase_zh_CN.qm does not carry yet; asked after the file, so a later
// translation of Qt's own wins.
class MissingTexts : public QTranslator
{
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return QString();
        static const struct {
            const char *source;
            const char *chinese;
        } texts[] = {{"Folder", "文件夹"}, {"File", "文件"}, {"%1 File", "%1 文件"}, {"Drive", "驱动器"}};
        for (const auto &t : texts)
            if (qstrcmp(sourceText, t.source) == 0)
                return QString::fromUtf8(t.chinese);
        return QString();
    }
};

} // namespace

namespace StandardTexts {

QString chineseFile()
{
    return QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).filePath(QStringLiteral("qtbase_zh_CN.qm"));
}

void preferChineseDates()
{
    if (qEnvironmentVariableIsEmpty("LC_ALL"))
        qputenv("LC_TIME", "zh_CN.UTF-8");
}

bool installChinese(QCoreApplication &app)
{
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    // Translators installed later are asked first: the missing texts go in before Qt's file.
    QCoreApplication::installTranslator(new MissingTexts(&app));
    auto *translator = new QTranslator(&app);
    if (translator->load(chineseFile()) && QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    return false;
}

} // namespace StandardTexts
