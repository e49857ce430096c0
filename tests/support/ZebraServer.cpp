// SPDX-License-Identifier: MIT
#include "ZebraServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Zebra's own tables (bib1.att and the character maps) on Debian.
const QString kZebraTables = QStringLiteral("/usr/share/idzebra-2.0/tab");

// Truncates before writing, so a file rewritten on a later attempt of start() keeps nothing of its
// earlier text. The text goes out as UTF-8. A failed open or write puts the path and Qt's error
// string into *error and returns false.
bool writeFile(const QString &path, const QString &text, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

// One tag with its indicator and subfield levels, each subfield's words (and, with
// phrase, the subfield as one phrase) indexed under the attribute.
QString element(const QString &tag, const QString &attribute, const QStringList &subfields, bool phrase)
{
    // Each tag gets three levels. The bare tag and its indicator wildcard carry "-", and only the
    // tag/?/code lines carry a word (and, with phrase, a phrase) index type. For example,
    // element("010", "ISBN", {"a"}, false) gives "elm 010 ISBN -", "elm 010/? ISBN -" and "elm
    // 010/?/a ISBN !:w".
    QString text = QStringLiteral("elm %1 %2 -\nelm %1/? %2 -\n").arg(tag, attribute);
    for (const QString &code : subfields)
        text += QStringLiteral("elm %1/?/%2 %3 %4\n").arg(tag, code, attribute,
                                                            phrase ? QStringLiteral("!:w,!:p") : QStringLiteral("!:w"));
    return text;
}

bool connectsTo(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(quint16(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

} // namespace

// Only keeps the arguments. Nothing is written or run until start(); the temporary folder comes
// from m_dir's own construction.
ZebraServer::ZebraServer(Set set, const QString &database, const QStringList &recordFiles)
    : m_set(set), m_database(database), m_recordFiles(recordFiles)
{
}

// Ends zebrasrv before the members go. m_server is destroyed before m_dir, which removes the
// folder holding the register and the log.
ZebraServer::~ZebraServer()
{
    stop();
}

// Both programs must be found on the PATH.
bool ZebraServer::toolsPresent()
{
    return !QStandardPaths::findExecutable(QStringLiteral("zebraidx")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("zebrasrv")).isEmpty();
}

// Binding to port 0 makes the kernel choose an unused port, which getsockname reports. The socket
// is closed before returning, so the port is only known to be free at that moment; start() retries
// with a new port for this. 0 means socket, bind or getsockname failed.
int ZebraServer::freeLocalPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

QString ZebraServer::z3950Address() const
{
    // Both addresses use m_port, because zebrasrv answers Z39.50 and SRU on the one listener.
    return QStringLiteral("127.0.0.1:%1/%2").arg(m_port).arg(m_database);
}

QString ZebraServer::sruUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/%2").arg(m_port).arg(m_database);
}

bool ZebraServer::writeConfiguration(QString *error) const
{
    const bool cnmarc = m_set == Set::Cnmarc;
    const QString name = cnmarc ? QStringLiteral("cnmarc") : QStringLiteral("marc21");
    const QString reference = cnmarc ? QStringLiteral("UNIMARC") : QStringLiteral("USmarc");
    const QString syntax = cnmarc ? QStringLiteral("unimarc") : QStringLiteral("usmarc");
    const QString dir = m_dir.path();

    // The %1 name appears twice, as the name and as the .mar file written below. For Marc21 this
    // gives "name marc21", "reference USmarc", "marc marc21.mar" and "encoding utf-8"; CNMARC
    // gives gbk instead.
    QString abs = QStringLiteral("name %1\nreference %2\nattset bib1.att\nmarc %1.mar\nencoding %3\n"
                                 "esetname F @\nesetname B @\nall any\n")
                      .arg(name, reference, cnmarc ? QStringLiteral("gbk") : QStringLiteral("utf-8"));
    if (cnmarc) {
        abs += element(QStringLiteral("010"), QStringLiteral("ISBN"), {QStringLiteral("a")}, false);
        abs += element(QStringLiteral("200"), QStringLiteral("Title"), {QStringLiteral("a")}, true);
        for (const QString &tag : {QStringLiteral("701"), QStringLiteral("702"), QStringLiteral("711")})
            abs += element(tag, QStringLiteral("Author"), {QStringLiteral("a")}, true);
        // 200 $f (the statement of responsibility) is an author too: one more level of 200.
        abs += QStringLiteral("elm 200/?/f Author !:w,!:p\n");
    } else {
        abs += element(QStringLiteral("020"), QStringLiteral("ISBN"), {QStringLiteral("a")}, false);
        abs += element(QStringLiteral("245"), QStringLiteral("Title"), {QStringLiteral("a"), QStringLiteral("b")}, true);
        // 245 $c joins Author by words only, with no phrase. It is a bare line because element()
        // for 245 above already wrote the tag and indicator levels.
        abs += QStringLiteral("elm 245/?/c Author !:w\n");
        for (const QString &tag : {QStringLiteral("100"), QStringLiteral("110"), QStringLiteral("700"),
                                   QStringLiteral("710")})
            abs += element(tag, QStringLiteral("Author"), {QStringLiteral("a")}, true);
    }

    // profilePath puts the temporary folder before the system tables, so the .abs, .mar and
    // words-icu.xml written here are found there. The register sits in dir/register, which mkpath
    // creates below. recordType.mrc names grs.marc with the set's name, e.g. grs.marc.cnmarc.
    const QString config = QStringLiteral("profilePath: %1:%2\nattset: bib1.att\nencoding: utf-8\n"
                                          "recordType.mrc: grs.marc.%3\nregister: %1/register:100M\n"
                                          "index: icu.idx\n"
                                          "storeKeys: 1\nstoreData: 1\n")
                               .arg(dir, kZebraTables, name);
    // .arg(m_port) fills %1 first; .arg(dir, syntax) then fills the lowest placeholders left, %2
    // and %3. The config path is absolute, and marcxml is produced from the backend's element set
    // F in the set's syntax.
    const QString frontEnd = QStringLiteral(
        "<yazgfs>\n"
        "  <listen id=\"loopback\">tcp:127.0.0.1:%1</listen>\n"
        "  <server id=\"zebra\" listenref=\"loopback\">\n"
        "    <config>%2/zebra.cfg</config>\n"
        "    <cql2rpn>/usr/share/yaz/etc/pqf.properties</cql2rpn>\n"
        "    <retrievalinfo>\n"
        "      <retrieval syntax=\"%3\"/>\n"
        "      <retrieval syntax=\"xml\" name=\"marcxml\">\n"
        "        <backend syntax=\"%3\" name=\"F\">\n"
        // Zebra hands the front end its records in UTF-8 for SRU.
        "          <marc inputformat=\"marc\" outputformat=\"marcxml\" inputcharset=\"utf-8\"/>\n"
        "        </backend>\n"
        "      </retrieval>\n"
        "    </retrievalinfo>\n"
        "  </server>\n"
        "</yazgfs>\n")
                                 .arg(m_port)
                                 .arg(dir, syntax);
    // Words by ICU's word breaks (Zebra's own character maps hold no more than a couple of
    // hundred characters, too few for Chinese): "7-302-02368-9" stays four words apart from
    // "7302023689", and Chinese text is cut the same way in records and in search terms.
    // It stands in for Zebra's words-icu.xml, which breaks at line-break opportunities.
    const QString words = QStringLiteral("<icu_chain locale=\"en\">\n"
                                         "  <transform rule=\"[:Control:] Any-Remove\"/>\n"
                                         "  <tokenize rule=\"w\"/>\n"
                                         "  <transform rule=\"[[:WhiteSpace:][:Punctuation:]] Remove\"/>\n"
                                         "  <display/>\n"
                                         "  <casemap rule=\"l\"/>\n"
                                         "</icu_chain>\n");
    // && stops at the first failure, leaving the message written by writeFile. The register folder
    // must exist before zebraidx runs, so it is made first.
    return QDir().mkpath(dir + QStringLiteral("/register"))
        && writeFile(dir + QStringLiteral("/words-icu.xml"), words, error)
        && writeFile(dir + QStringLiteral("/") + name + QStringLiteral(".abs"), abs, error)
        && writeFile(dir + QStringLiteral("/") + name + QStringLiteral(".mar"),
                     QStringLiteral("name %1\nreference %2\n").arg(name, reference), error)
        && writeFile(dir + QStringLiteral("/zebra.cfg"), config, error)
        && writeFile(dir + QStringLiteral("/yazgfs.xml"), frontEnd, error);
}

// Polls every 20 ms for up to 15 s. The process state is checked before each connect, so a
// zebrasrv that exits (for instance because the port was taken) is reported at once with its
// merged output, not after the full wait.
bool ZebraServer::waitForPort(QString *error)
{
    QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired()) {
        if (m_server.state() == QProcess::NotRunning) {
            *error = QStringLiteral("zebrasrv ended: ") + QString::fromLocal8Bit(m_server.readAll());
            return false;
        }
        if (connectsTo(m_port))
            return true;
        QThread::msleep(20);
    }
    *error = QStringLiteral("zebrasrv did not listen on port %1 within 15 s").arg(m_port);
    return false;
}

bool ZebraServer::start(QString *error)
{
    // QTemporaryDir may have failed to create its folder; nothing can be written then.
    if (!m_dir.isValid()) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    // Up to three attempts, each on a freshly chosen port.
    for (int attempt = 0; attempt < 3; ++attempt) {
        m_port = freeLocalPort();
        // Rewritten on each attempt because yazgfs.xml names the port. The other files come out
        // the same each time.
        if (!writeConfiguration(error))
            return false;
        // Indexing runs only on the first attempt. The register stays in m_dir across attempts,
        // and only the listen port changes.
        if (attempt == 0) {
            QProcess index;
            index.setWorkingDirectory(m_dir.path());
            index.setProcessChannelMode(QProcess::MergedChannels);
            // zebra.cfg is found through the working directory, which is the temporary folder. The
            // record files are therefore made absolute, since a relative path given by the caller
            // would otherwise resolve inside that folder.
            QStringList arguments{QStringLiteral("-c"), QStringLiteral("zebra.cfg"), QStringLiteral("-d"), m_database,
                                  QStringLiteral("update")};
            for (const QString &file : m_recordFiles)
                arguments << QFileInfo(file).absoluteFilePath();
            index.start(QStringLiteral("zebraidx"), arguments);
            // A 60 s timeout, a crash and a non-zero exit code all count as failure, with the
            // merged output in *error.
            if (!index.waitForFinished(60000) || index.exitStatus() != QProcess::NormalExit || index.exitCode() != 0) {
                *error = QStringLiteral("zebraidx failed: ") + QString::fromLocal8Bit(index.readAll());
                return false;
            }
        }
        m_server.setWorkingDirectory(m_dir.path());
        m_server.setProcessChannelMode(QProcess::MergedChannels);
        m_server.start(QStringLiteral("zebrasrv"),
                       {QStringLiteral("-f"), QStringLiteral("yazgfs.xml"), QStringLiteral("-l"),
                        QStringLiteral("zebrasrv.log")});
        // waitForStarted only shows the program was launched, not that it listens; waitForPort
        // checks that next.
        if (!m_server.waitForStarted(10000)) {
            *error = QStringLiteral("zebrasrv did not start: ") + m_server.errorString();
            return false;
        }
        if (waitForPort(error))
            return true;
        stop(); // most likely another program took the port meanwhile: try another
    }
    // After three failed attempts, *error holds the message from the last waitForPort.
    return false;
}

void ZebraServer::stop()
{
    // Does nothing when zebrasrv is not running, so the destructor may call it after an explicit
    // stop() or a failed start().
    if (m_server.state() == QProcess::NotRunning)
        return;
    // SIGTERM first, with 5 s to exit, then kill, with another 5 s.
    m_server.terminate();
    if (!m_server.waitForFinished(5000)) {
        m_server.kill();
        m_server.waitForFinished(5000);
    }
}

SilentListener::SilentListener()
{
    // Binds port 0 on loopback and listens with a backlog of 16 but never accepts. Clients connect
    // through the kernel's queue and then wait for an answer that never comes.
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_fd < 0)
        return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // m_port stays 0 if any of bind, listen or getsockname fails. The descriptor is still kept and
    // closed in the destructor.
    if (::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 && ::listen(m_fd, 16) == 0
        && ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        m_port = ntohs(address.sin_port);
}

SilentListener::~SilentListener()
{
    // Closes only a socket that was created.
    if (m_fd >= 0)
        ::close(m_fd);
}
