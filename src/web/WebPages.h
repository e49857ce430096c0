// SPDX-License-Identifier: MIT
#pragma once
#include "web/WebAccount.h"
#include "web/WebCatalogue.h"

#include <QString>

// The HTML pages: Chinese, one narrow column that widens on a desktop, no script, one
// style sheet served by bookweb itself. Every value is escaped.
namespace WebPages {

// Who is signed in, for the bar at the top of every page (empty reader: nobody).
struct Frame {
    QString libraryName;
    QString reader;
    QString csrf;
};

QString escape(const QString &text);
// A path segment or query value, percent-encoded.
QString encode(const QString &text);
// The link to an item's details.
QString itemLink(const QString &kind, const QString &number);

QString front(const Frame &frame, const WebCatalogue::FrontPage &page);
QString search(const Frame &frame, const QString &field, const QString &text, int page,
               const WebCatalogue::SearchResult &result);
QString details(const Frame &frame, const WebCatalogue::Detail &detail, bool mayReserve, const QString &message);
QString signIn(const Frame &frame, const QString &typed, const QString &message);
QString account(const Frame &frame, const WebAccount::Account &account, const QString &message);
QString password(const Frame &frame, const QString &message);
QString message(const Frame &frame, const QString &title, const QString &text);

const QByteArray &styleSheet();

} // namespace WebPages
