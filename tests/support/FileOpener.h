// SPDX-License-Identifier: MIT
// Takes the files that exports hand to the desktop, while it lives, instead of opening them.
#pragma once
#include <QDesktopServices>
#include <QObject>
#include <QStringList>
#include <QUrl>

class FileOpener : public QObject
{
    Q_OBJECT
public:
    FileOpener() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~FileOpener() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList opened; // local paths, in order
public slots:
    void open(const QUrl &url) { opened << url.toLocalFile(); }
};
