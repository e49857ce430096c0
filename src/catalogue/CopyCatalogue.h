// SPDX-License-Identifier: MIT
#pragma once
#include "import/MarcRecord.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>

// Copy cataloguing: catalogue records fetched from other libraries' servers over Z39.50
// or SRU, read by the MARC reader into the same thirteen values as a MARC file gives.

enum class CopyProtocol { Z3950, Sru };

// Where a record server is and how to ask it.
struct CopyTarget
{
    QString name; // as the library calls it; empty: the address stands for it
    CopyProtocol protocol = CopyProtocol::Z3950;
    QString host;
    int port = 210;
    QString database;
    QString url; // SRU: the base URL; empty: http://host:port/database
    QString syntax = QStringLiteral("unimarc"); // the record syntax asked for: unimarc or usmarc
    MarcFormat format = MarcFormat::Cnmarc;     // the mapping that reads the records
    // The records' charset: gbk, utf-8 or marc-8. Empty: GBK for CNMARC; for MARC 21,
    // UTF-8 when leader position 9 is "a", else MARC-8.
    QString charset;
    QString user;
    QString password;

    // host:port/database; for SRU the base URL.
    QString address() const;
    // The name and the address ("国家图书馆 (host:210/db)"), or the address alone.
    QString label() const;

    // HOST:PORT/DATABASE (the port may be left out: 210). False with *error when not.
    static bool parseAddress(const QString &text, CopyTarget *target, QString *error);
    // http[s]://HOST[:PORT]/PATH, the path naming the database. False with *error when not.
    static bool parseUrl(const QString &url, CopyTarget *target, QString *error);
    // The format a record syntax is read with: usmarc gives MARC 21, anything else CNMARC.
    static MarcFormat formatOfSyntax(const QString &syntax);
    // The names that the command line and the targets table use: "cnmarc", "marc21".
    static QString formatName(MarcFormat format);
    static bool parseFormat(const QString &name, MarcFormat *format);
    // True for gbk, utf-8, marc-8 and empty (case and a missing hyphen ignored).
    static bool knownCharset(const QString &charset);
};

// What is searched: any of ISBN, title and author; the ones given must all match.
struct CopyQuery
{
    QString isbn;
    QString title;
    QString author;

    bool isEmpty() const;
    // The query for the operator: "ISBN 9787020002207", "书名“红楼梦” 作者“曹雪芹”".
    QString describe() const;
    // Type-1 query (PQF) for Z39.50: ISBN by use attribute 7, title 4, author 1003.
    QString pqf(const QString &isbnForm) const;
    // CQL for SRU, with the indexes of YAZ's pqf.properties (bath.isbn, dc.title, dc.creator).
    QString cql(const QString &isbnForm) const;
};

// One record a target gave.
struct CopyRecord
{
    QByteArray marc;     // ISO 2709, converted to UTF-8 (leader position 9 "a")
    MarcReadResult read; // its thirteen values, or why it could not be read
};

enum class AnswerStatus {
    Found,       // one or more records
    NoHits,      // the target answered: nothing matched, in any form of the ISBN
    Unreachable, // no connection, or the connection was refused or lost
    TimedOut,    // no full answer before the lookup's deadline
    Failed,      // the target answered with an error (a diagnostic)
    Skipped,     // timed out earlier in this lookup, so not asked again
    Cancelled,
};

// A target's answer to one query.
struct TargetAnswer
{
    int target = -1; // index in the lookup's targets
    QString targetLabel;
    AnswerStatus status = AnswerStatus::NoHits;
    int hits = 0;         // the hit count of the search that answered
    QString searchedIsbn; // ISBN queries: the form that found the records, or the last one tried
    QString message;      // Chinese, naming the target; empty when records were found
    QList<CopyRecord> records;

    bool answered() const { return status == AnswerStatus::Found || status == AnswerStatus::NoHits; }
};

Q_DECLARE_METATYPE(TargetAnswer)

// The operator's texts, each naming the target.
namespace CopyMessages {
QString noHits(const QString &target, const CopyQuery &query);
QString unreachable(const QString &target);
QString refused(const QString &target);
QString lost(const QString &target);
QString timedOut(const QString &target, int timeoutMs);
QString skipped(const QString &target);
QString cancelled(const QString &target);
// A diagnostic of the Bib-1 set (Z39.50) or of SRU's set, by its code.
QString diagnostic(const QString &target, bool sru, int code, const QString &message, const QString &detail);
QString unreadableAnswer(const QString &target);
} // namespace CopyMessages
