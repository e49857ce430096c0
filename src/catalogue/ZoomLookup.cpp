// SPDX-License-Identifier: MIT
#include "catalogue/ZoomLookup.h"

#include "catalogue/IsbnForms.h"

#include <QtGlobal>
#include <chrono>
#include <fcntl.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <poll.h>
#include <unistd.h>
#include <yaz/marcdisp.h>
#include <yaz/wrbuf.h>
#include <yaz/zoom.h>

using Clock = std::chrono::steady_clock;

// Runs one query on several record servers at once over asynchronous ZOOM connections, one Slot
// per target holding its connection, result set and ISBN forms. search() resets and starts every
// slot, then loops: it drives pending events, settles each connection that has gone idle (an
// error, the next ISBN form, or the presented records), and otherwise polls the sockets together
// with a wake pipe until the deadline. Records are turned into UTF-8 ISO 2709 by recordBytes, from
// MARCXML for SRU and by YAZ charset conversion for Z39.50. cancel() sets a flag and writes to the
// pipe; search() drains the pipe and clears the flag before returning.
struct ZoomLookup::Slot {
    CopyTarget target;
    ZOOM_connection connection = nullptr;
    ZOOM_resultset results = nullptr;
    // This flag is set at the deadline and never cleared, so each later search() answers Skipped
    // for this target.
    bool timedOut = false; // not asked again

    // The search under way.
    bool active = false;
    // Empty when the query has no ISBN. form indexes the form being asked, and moves on only after
    // zero hits.
    QStringList isbnForms; // an ISBN query's forms, in the order asked
    int form = 0;
    TargetAnswer answer;

    ~Slot() { close(); }

    void close()
    {
        // The pointers are cleared after destroying, so a second close(), such as the destructor's
        // after a failed connection, destroys nothing twice.
        if (results)
            ZOOM_resultset_destroy(results);
        results = nullptr;
        if (connection)
            ZOOM_connection_destroy(connection);
        connection = nullptr;
    }
};

namespace {

QString text(const char *s)
{
    return s ? QString::fromUtf8(s) : QString();
}

// The first element named "record" at or below node: the MARCXML record, bare or in a
// collection.
const xmlNode *findRecord(const xmlNode *node)
{
    // Depth-first over siblings and their children: <collection><record> yields the inner record,
    // and a bare <record> root yields itself.
    for (; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE)
            continue;
        if (xmlStrcmp(node->name, reinterpret_cast<const xmlChar *>("record")) == 0)
            return node;
        if (const xmlNode *inner = findRecord(node->children))
            return inner;
    }
    return nullptr;
}

// A MARCXML record as ISO 2709, UTF-8 like the XML; empty when it is not MARCXML.
QByteArray marcXmlToIso2709(const QByteArray &xml)
{
    // XML_PARSE_NONET forbids network fetches while parsing. Parse errors are not printed; they
    // just give an empty result.
    xmlDocPtr doc = xmlReadMemory(xml.constData(), int(xml.size()), nullptr, nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc)
        return {};
    QByteArray iso;
    if (const xmlNode *record = findRecord(xmlDocGetRootElement(doc))) {
        yaz_marc_t marc = yaz_marc_create();
        yaz_marc_xml(marc, YAZ_MARC_ISO2709);
        // Zero means YAZ read the MARCXML; on failure the result stays empty and the caller treats
        // the record as unreadable.
        if (yaz_marc_read_xml(marc, record) == 0) {
            WRBUF buffer = wrbuf_alloc();
            if (yaz_marc_write_mode(marc, buffer) == 0)
                iso = QByteArray(wrbuf_buf(buffer), int(wrbuf_len(buffer)));
            wrbuf_destroy(buffer);
        }
        yaz_marc_destroy(marc);
    }
    xmlFreeDoc(doc);
    return iso;
}

// The charset that YAZ converts the target's records from, or empty when they are UTF-8.
QByteArray sourceCharset(const CopyTarget &target, const QByteArray &raw)
{
    QString c = target.charset.trimmed().toLower();
    // Normalising first makes " UTF-8", "utf8" and "Utf-8" all equal "utf8".
    c.remove(QLatin1Char('-'));
    if (c == QLatin1String("gbk"))
        return "gbk";
    if (c == QLatin1String("marc8"))
        return "marc8";
    // Leader position 9 "a" marks a MARC record as Unicode, so an undeclared charset with that
    // flag needs no conversion.
    if (c == QLatin1String("utf8") || (raw.size() > 9 && raw.at(9) == 'a'))
        return {};
    // With no usable declaration and no Unicode flag, MARC 21 is taken as MARC-8 and CNMARC as
    // GBK.
    return target.format == MarcFormat::Marc21 ? "marc8" : "gbk";
}

// The record as ISO 2709 in UTF-8 with leader position 9 "a", so that the MARC reader
// reads it as it reads a file saved from it. A record YAZ cannot convert stays as it
// came, for the reader's own GBK rule.
QByteArray recordBytes(ZOOM_record record, const CopyTarget &target)
{
    int length = 0;
    const char *raw = ZOOM_record_get(record, "raw", &length);
    if (!raw || length <= 0)
        return {};
    QByteArray bytes(raw, length);
    QByteArray iso;
    // SRU always returns MARCXML here (schema "marcxml"), and a Z39.50 record starting with "<" is
    // XML as well.
    if (target.protocol == CopyProtocol::Sru || bytes.trimmed().startsWith('<')) {
        iso = marcXmlToIso2709(bytes);
    } else {
        const QByteArray from = sourceCharset(target, bytes);
        if (from.isEmpty()) {
            iso = bytes;
        } else {
            // For example "raw; charset=gbk,utf-8" asks YAZ for the record converted from GBK to
            // UTF-8.
            const QByteArray spec = "raw; charset=" + from + ",utf-8";
            const char *converted = ZOOM_record_get(record, spec.constData(), &length);
            if (!converted || length <= 0)
                return bytes;
            iso = QByteArray(converted, length);
        }
    }
    // Setting leader position 9 only when the bytes reach past it keeps a short answer from being
    // indexed out of range.
    if (iso.size() > 9)
        iso[9] = 'a';
    return iso;
}

void openConnection(ZoomLookup::Options const &options, CopyTarget const &target, ZOOM_connection *connection)
{
    ZOOM_options o = ZOOM_options_create();
    // In async mode connect and search return at once, and the work is done by the event loop in
    // search().
    ZOOM_options_set(o, "async", "1");
    // "count" is the number of records presented per search; maxRecords 0 still asks for 1.
    ZOOM_options_set_int(o, "count", qMax(1, options.maxRecords));
    ZOOM_options_set(o, "elementSetName", "F");
    if (!target.user.isEmpty())
        ZOOM_options_set(o, "user", target.user.toUtf8().constData());
    if (!target.password.isEmpty())
        ZOOM_options_set(o, "password", target.password.toUtf8().constData());
    QByteArray host;
    if (target.protocol == CopyProtocol::Sru) {
        ZOOM_options_set(o, "sru", "get");
        ZOOM_options_set(o, "sru_version", "1.2");
        ZOOM_options_set(o, "schema", "marcxml");
        host = target.address().toUtf8();
    } else {
        ZOOM_options_set(o, "preferredRecordSyntax", target.syntax.trimmed().toUtf8().constData());
        ZOOM_options_set(o, "databaseName", target.database.toUtf8().constData());
        // A Z39.50 target with port 210 becomes "tcp:<host>:210".
        host = QStringLiteral("tcp:%1:%2").arg(target.host).arg(target.port).toUtf8();
    }
    *connection = ZOOM_connection_create(o);
    ZOOM_options_destroy(o);
    ZOOM_connection_connect(*connection, host.constData(), 0);
}

int pollEvents(int zoomMask)
{
    int events = 0;
    if (zoomMask & ZOOM_SELECT_READ)
        events |= POLLIN;
    if (zoomMask & ZOOM_SELECT_WRITE)
        events |= POLLOUT;
    if (zoomMask & ZOOM_SELECT_EXCEPT)
        events |= POLLPRI;
    return events;
}

int zoomMask(short revents)
{
    int mask = 0;
    if (revents & POLLIN)
        mask |= ZOOM_SELECT_READ;
    if (revents & POLLOUT)
        mask |= ZOOM_SELECT_WRITE;
    // Error, hang-up and invalid-descriptor results are passed on as an exception condition, so
    // ZOOM notices the failure.
    if (revents & (POLLPRI | POLLERR | POLLHUP | POLLNVAL))
        mask |= ZOOM_SELECT_EXCEPT;
    return mask;
}

} // namespace

ZoomLookup::ZoomLookup(const QList<CopyTarget> &targets, const Options &options)
    : m_targets(targets), m_options(options)
{
    // libxml2 is initialised here, once per lookup, before any MARCXML is parsed.
    xmlInitParser();
    for (const CopyTarget &target : targets) {
        // A slot's index is the target's position in targets, and search() reports it as
        // answer.target.
        m_slots.push_back(std::make_unique<Slot>());
        m_slots.back()->target = target;
    }
    if (pipe2(m_wake, O_NONBLOCK | O_CLOEXEC) != 0)
        m_wake[0] = m_wake[1] = -1;
}

ZoomLookup::~ZoomLookup()
{
    // Slots are destroyed first, which closes their result sets and connections, and then the pipe
    // ends are closed.
    m_slots.clear();
    for (int fd : m_wake)
        if (fd >= 0)
            ::close(fd);
}

bool ZoomLookup::timedOut(int target) const
{
    // An index out of range gives false.
    return target >= 0 && target < int(m_slots.size()) && m_slots[target]->timedOut;
}

void ZoomLookup::cancel()
{
    m_cancelled = true;
    if (m_wake[1] >= 0) {
        const char byte = 1;
        // The nonblocking pipe keeps write() from blocking when it is full, and one byte is enough
        // to wake poll().
        [[maybe_unused]] const ssize_t written = ::write(m_wake[1], &byte, 1);
    }
}

QList<TargetAnswer> ZoomLookup::search(const CopyQuery &query, const AnswerCallback &onAnswer)
{
    // One deadline covers the whole search, ISBN retries included; a negative timeoutMs counts as
    // 0.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(qMax(0, m_options.timeoutMs));
    QList<TargetAnswer> answers;
    // Answers are appended in the order the targets finish, not in target order.
    const auto finish = [&](Slot &slot, AnswerStatus status, const QString &message) {
        slot.active = false;
        slot.answer.status = status;
        slot.answer.message = message;
        if (!slot.isbnForms.isEmpty())
            slot.answer.searchedIsbn = slot.isbnForms.value(slot.form);
        answers.append(slot.answer);
        if (onAnswer)
            onAnswer(slot.answer);
    };
    const auto start = [&](Slot &slot) {
        // A retry with the next ISBN form replaces the previous result set on the same connection.
        if (slot.results)
            ZOOM_resultset_destroy(slot.results);
        const QString isbn = slot.isbnForms.value(slot.form);
        if (slot.target.protocol == CopyProtocol::Sru) {
            ZOOM_query q = ZOOM_query_create();
            ZOOM_query_cql(q, query.cql(isbn).toUtf8().constData());
            slot.results = ZOOM_connection_search(slot.connection, q);
            ZOOM_query_destroy(q);
        } else {
            slot.results = ZOOM_connection_search_pqf(slot.connection, query.pqf(isbn).toUtf8().constData());
        }
    };
    // The search of an idle connection has ended: its error, another ISBN form, or its records.
    const auto settle = [&](Slot &slot) {
        const QString label = slot.target.label();
        const char *message = nullptr;
        const char *detail = nullptr;
        const char *set = nullptr;
        const int error = ZOOM_connection_error_x(slot.connection, &message, &detail, &set);
        // Connection-level failures close the slot, so the next search() opens a new connection
        // for it.
        if (error == ZOOM_ERROR_CONNECT || error == ZOOM_ERROR_INIT || error == ZOOM_ERROR_CONNECTION_LOST) {
            slot.close();
            finish(slot, AnswerStatus::Unreachable,
                   error == ZOOM_ERROR_CONNECT ? CopyMessages::unreachable(label)
                   : error == ZOOM_ERROR_INIT  ? CopyMessages::refused(label)
                                               : CopyMessages::lost(label));
            return;
        }
        if (error >= ZOOM_ERROR_CONNECT) { // the client's own codes: an answer it could not read
            // The slot is closed here too, so the next search starts on a fresh connection.
            slot.close();
            finish(slot, AnswerStatus::Failed, CopyMessages::unreadableAnswer(label));
            return;
        }
        if (error != ZOOM_ERROR_NONE) {
            // A server diagnostic leaves the connection open for later searches.
            finish(slot, AnswerStatus::Failed,
                   CopyMessages::diagnostic(label, slot.target.protocol == CopyProtocol::Sru, error, text(message),
                                            text(detail)));
            return;
        }
        const size_t hits = ZOOM_resultset_size(slot.results);
        // For example, with three ISBN forms and zero hits on form 0, form 1 is searched and the
        // slot stays active for the loop.
        if (hits == 0 && slot.form + 1 < slot.isbnForms.size()) {
            ++slot.form;
            start(slot);
            return;
        }
        // Hit counts beyond INT_MAX are capped so they fit TargetAnswer::hits.
        slot.answer.hits = int(qMin<size_t>(hits, size_t(INT_MAX)));
        QString problem;
        // For example, 25 hits with maxRecords 10 reads records 0 to 9.
        const size_t wanted = qMin(hits, size_t(qMax(1, m_options.maxRecords)));
        for (size_t i = 0; i < wanted; ++i) {
            ZOOM_record record = ZOOM_resultset_record_immediate(slot.results, i);
            // A record that was not presented gives null and is skipped.
            if (!record)
                continue;
            const char *recordMessage = nullptr;
            const char *recordDetail = nullptr;
            const char *recordSet = nullptr;
            if (const int code = ZOOM_record_error(record, &recordMessage, &recordDetail, &recordSet)) {
                // Only the first problem is kept; it is reported only if no record could be read.
                if (problem.isEmpty())
                    problem = CopyMessages::diagnostic(label, slot.target.protocol == CopyProtocol::Sru, code,
                                                       text(recordMessage), text(recordDetail));
                continue;
            }
            const QByteArray bytes = recordBytes(record, slot.target);
            if (bytes.isEmpty()) {
                if (problem.isEmpty())
                    problem = CopyMessages::unreadableAnswer(label);
                continue;
            }
            slot.answer.records.append({bytes, MarcRecord::read(bytes, slot.target.format)});
        }
        // Any readable record makes the answer Found; hits with no readable record make it Failed;
        // no hits at all make it NoHits.
        if (!slot.answer.records.isEmpty())
            finish(slot, AnswerStatus::Found, QString());
        else if (hits > 0)
            finish(slot, AnswerStatus::Failed, problem.isEmpty() ? CopyMessages::unreadableAnswer(label) : problem);
        else
            finish(slot, AnswerStatus::NoHits, CopyMessages::noHits(label, query));
    };

    for (int i = 0; i < int(m_slots.size()); ++i) {
        Slot &slot = *m_slots[i];
        slot.answer = TargetAnswer();
        slot.answer.target = i;
        slot.answer.targetLabel = slot.target.label();
        slot.form = 0;
        slot.isbnForms = query.isbn.trimmed().isEmpty()
            ? QStringList()
            : IsbnForms::of(query.isbn, m_options.publisherPrefixes);
        // A target that timed out in an earlier search answers Skipped at once and is never
        // started.
        if (slot.timedOut) {
            finish(slot, AnswerStatus::Skipped, CopyMessages::skipped(slot.answer.targetLabel));
            continue;
        }
        // An open connection is reused, so a batch of searches connects only once per target.
        if (!slot.connection)
            openConnection(m_options, slot.target, &slot.connection);
        slot.active = true;
        start(slot);
    }

    for (;;) {
        std::vector<ZOOM_connection> connections;
        for (const auto &slot : m_slots)
            if (slot->active)
                connections.push_back(slot->connection);
        if (connections.empty())
            break;
        // Events that are ready are processed without waiting, until none is left.
        while (ZOOM_event_nonblock(int(connections.size()), connections.data()) > 0) {
        }
        bool settled = false;
        for (const auto &slot : m_slots) {
            if (slot->active && ZOOM_connection_is_idle(slot->connection)) {
                settle(*slot);
                settled = true;
            }
        }
        // After a settle the active set may have changed, so it is rebuilt before any waiting.
        if (settled)
            continue; // a new ISBN form has a task to start, or every target has answered

        // Cancellation is checked after settling, so a target that has already answered keeps its
        // real answer.
        if (m_cancelled) {
            for (const auto &slot : m_slots) {
                if (slot->active) {
                    slot->close();
                    finish(*slot, AnswerStatus::Cancelled, CopyMessages::cancelled(slot->answer.targetLabel));
                }
            }
            break;
        }
        // Rounding up means 0.3 ms left waits 1 ms instead of counting as expired.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            for (const auto &slot : m_slots) {
                if (slot->active) {
                    slot->close();
                    slot->timedOut = true;
                    finish(*slot, AnswerStatus::TimedOut,
                           CopyMessages::timedOut(slot->answer.targetLabel, m_options.timeoutMs));
                }
            }
            break;
        }

        // The wake pipe is entry 0, so fds[i] for i ≥ 1 matches polled[i - 1].
        std::vector<pollfd> fds{{m_wake[0], POLLIN, 0}};
        std::vector<ZOOM_connection> polled;
        for (const auto &slot : m_slots) {
            if (!slot->active)
                continue;
            const int fd = ZOOM_connection_get_socket(slot->connection);
            const int mask = ZOOM_connection_get_mask(slot->connection);
            // A connection with no socket or no wanted events is not polled.
            if (fd >= 0 && mask) {
                fds.push_back({fd, short(pollEvents(mask)), 0});
                polled.push_back(slot->connection);
            }
        }
        // A connection between tasks has no socket to wait for: look again soon.
        const int wait = int(polled.empty() ? qMin<qint64>(left, 5) : qMin<qint64>(left, INT_MAX));
        // A timeout or an interrupted poll goes back to the top, where the deadline and cancel are
        // checked.
        if (::poll(fds.data(), nfds_t(fds.size()), wait) <= 0)
            continue;
        for (size_t i = 1; i < fds.size(); ++i)
            if (const int mask = zoomMask(fds[i].revents))
                ZOOM_connection_fire_event_socket(polled[i - 1], mask);
    }

    if (m_wake[0] >= 0) {
        char drain[64];
        // Any leftover cancel bytes are drained so they do not wake the next search's poll().
        while (::read(m_wake[0], drain, sizeof drain) > 0) {
        }
    }
    // Clearing the flag here ends this cancel, so the next search starts uncancelled.
    m_cancelled = false;
    return answers;
}
