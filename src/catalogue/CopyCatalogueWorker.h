// SPDX-License-Identifier: MIT
#pragma once
#include "catalogue/ZoomLookup.h"

#include <QList>
#include <QObject>
#include <QThread>
#include <atomic>
#include <memory>
#include <mutex>

// Runs copy-cataloguing lookups on a thread of its own, so that a window stays live while
// servers answer: run() returns at once, answered() comes for each target and query as
// its records arrive, finished() after the last. One run at a time; run() during a run
// is refused (returns false).
class CopyCatalogueWorker : public QObject
{
    Q_OBJECT
public:
    explicit CopyCatalogueWorker(QObject *parent = nullptr);
    ~CopyCatalogueWorker() override; // cancels a run and waits for its thread

    // Asks the targets each query in turn (one for a search, many for a batch of ISBNs),
    // as one lookup: a target that timed out is not asked the later queries.
    bool run(const QList<CopyTarget> &targets, const ZoomLookup::Options &options, const QList<CopyQuery> &queries);
    // Ends the run: the targets still asked answer Cancelled, later queries are not asked.
    void cancel();
    bool busy() const { return m_busy; }

signals:
    void answered(int query, const TargetAnswer &answer);
    void finished(bool cancelled);

private:
    QThread m_thread;
    std::atomic<bool> m_busy{false};
    std::atomic<bool> m_cancelled{false};
    std::mutex m_lookupMutex;             // m_lookup is set and cleared by the run, read by cancel()
    std::shared_ptr<ZoomLookup> m_lookup; // the run's, while it runs
};
