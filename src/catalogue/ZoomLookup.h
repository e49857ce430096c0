// SPDX-License-Identifier: MIT
#pragma once
#include "catalogue/CopyCatalogue.h"

#include <QList>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

// A lookup on several record servers at once, over YAZ's ZOOM API in its asynchronous
// mode: every target is connected, searched and its records presented side by side on
// the calling thread, and each answers as soon as its records are in. One deadline
// covers connect, search and present (and the other forms of an ISBN), so a server that
// does not answer is reported as such and never taken for one without hits. A target
// that timed out is not asked again by the same lookup. Connections stay open from one
// search to the next, for batches.
//
// ZOOM_event waits by whole seconds and only until the next event; the loop here is the
// one it runs (ZOOM_event_nonblock, then poll on the connections' sockets), with the
// lookup's deadline in milliseconds and a pipe that cancel() writes to.
class ZoomLookup
{
public:
    struct Options {
        int timeoutMs = 10000; // per search
        int maxRecords = 10;   // per target
        QStringList publisherPrefixes; // 出版社名.ISBN, for the hyphenated ISBN forms
    };
    using AnswerCallback = std::function<void(const TargetAnswer &answer)>;

    ZoomLookup(const QList<CopyTarget> &targets, const Options &options);
    ~ZoomLookup();
    ZoomLookup(const ZoomLookup &) = delete;
    ZoomLookup &operator=(const ZoomLookup &) = delete;

    // Asks every target; returns when each has answered, timed out or been cancelled,
    // one answer per target in the order they came. `onAnswer` is called with each as it
    // comes. An ISBN that finds nothing is asked again in its other forms (IsbnForms).
    QList<TargetAnswer> search(const CopyQuery &query, const AnswerCallback &onAnswer = {});

    // Ends the search under way at once (or the next one, when none runs); its unfinished
    // targets answer Cancelled. Safe from any thread.
    void cancel();

    const QList<CopyTarget> &targets() const { return m_targets; }
    bool timedOut(int target) const;

private:
    struct Slot;
    QList<CopyTarget> m_targets;
    Options m_options;
    std::vector<std::unique_ptr<Slot>> m_slots;
    int m_wake[2] = {-1, -1};
    std::atomic<bool> m_cancelled{false};
};
