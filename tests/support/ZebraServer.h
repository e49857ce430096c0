// SPDX-License-Identifier: MIT
#pragma once
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A Zebra server (Debian idzebra-2.0) on a free loopback port, serving one set of MARC
// records as one database, for the copy-cataloguing tests and benchmark. start() writes
// zebra.cfg, the set's .abs and .mar files and the YAZ front end's configuration into a
// temporary folder, indexes the records with zebraidx and runs zebrasrv, which answers
// Z39.50 and SRU on the same port; the destructor stops it.
//
// The .abs file maps 010 $a (CNMARC) or 020 $a (MARC 21) to ISBN (use attribute 7), the
// title and the authors to Title (4) and Author (1003); its encoding line names the
// records' charset, and zebra.cfg takes search terms in UTF-8. Words are indexed by ICU. Zebra answers in the
// syntax of the .mar file's reference line (UNIMARC or USmarc) and refuses any other
// with diagnostic 238. SRU's CQL is mapped with YAZ's pqf.properties; records asked for
// in the marcxml schema are turned into MARCXML by the front end.
class ZebraServer
{
public:
    enum class Set {
        Cnmarc, // CNMARC records in GBK, answered as UNIMARC
        Marc21, // MARC 21 records in UTF-8, answered as USmarc
    };

    ZebraServer(Set set, const QString &database, const QStringList &recordFiles);
    ~ZebraServer();
    ZebraServer(const ZebraServer &) = delete;
    ZebraServer &operator=(const ZebraServer &) = delete;

    // zebraidx and zebrasrv are on the PATH.
    static bool toolsPresent();
    // A loopback TCP port that nothing listens on (just now).
    static int freeLocalPort();

    // Indexes the records and starts the server; false with *error (and the tools' output).
    bool start(QString *error);
    void stop();

    int port() const { return m_port; }
    QString database() const { return m_database; }
    QString z3950Address() const; // 127.0.0.1:PORT/DATABASE
    QString sruUrl() const;       // http://127.0.0.1:PORT/DATABASE

private:
    bool writeConfiguration(QString *error) const;
    bool waitForPort(QString *error);

    Set m_set;
    QString m_database;
    QStringList m_recordFiles;
    QTemporaryDir m_dir;
    QProcess m_server;
    int m_port = 0;
};

// A loopback port that accepts connections and never says a word (the kernel completes
// the handshakes; nothing reads), standing in for a server that hangs.
class SilentListener
{
public:
    SilentListener();
    ~SilentListener();
    SilentListener(const SilentListener &) = delete;
    SilentListener &operator=(const SilentListener &) = delete;

    int port() const { return m_port; } // 0 when it could not listen

private:
    int m_fd = -1;
    int m_port = 0;
};
