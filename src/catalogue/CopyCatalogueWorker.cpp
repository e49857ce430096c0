// SPDX-License-Identifier: MIT
#include "catalogue/CopyCatalogueWorker.h"

#include <QMetaObject>

CopyCatalogueWorker::CopyCatalogueWorker(QObject *parent) : QObject(parent)
{
    qRegisterMetaType<TargetAnswer>();
    m_thread.setObjectName(QStringLiteral("copy-catalogue"));
    m_thread.start();
}

CopyCatalogueWorker::~CopyCatalogueWorker()
{
    // Cancel first, so a lookup that is in progress stops quickly and the wait below does not hang
    // on slow servers.
    cancel();
    m_thread.quit();
    m_thread.wait();
}

bool CopyCatalogueWorker::run(const QList<CopyTarget> &targets, const ZoomLookup::Options &options,
                              const QList<CopyQuery> &queries)
{
    // exchange() returns the previous value, so the flag is tested and claimed in one step; a
    // second caller sees true and is refused.
    if (m_busy.exchange(true))
        return false;
    m_cancelled = false;
    auto lookup = std::make_shared<ZoomLookup>(targets, options);
    {
        std::lock_guard<std::mutex> lock(m_lookupMutex);
        // Stored under the mutex so that cancel(), called from the window's thread, can reach the
        // lookup while it runs.
        m_lookup = lookup;
    }
    // The context object lives in the run's thread; the signals reach the receivers in theirs.
    auto *context = new QObject;
    // Posting to an object that lives in m_thread makes the queued lambda run there, not on the
    // caller's thread.
    context->moveToThread(&m_thread);
    QMetaObject::invokeMethod(context, [this, lookup, queries, context] {
        for (int i = 0; i < queries.size() && !m_cancelled; ++i)
            lookup->search(queries.at(i), [this, i](const TargetAnswer &answer) { emit answered(i, answer); });
        {
            std::lock_guard<std::mutex> lock(m_lookupMutex);
            m_lookup.reset();
        }
        const bool cancelled = m_cancelled;
        // m_busy is cleared before finished is emitted, so a receiver handling finished can call
        // run() again at once.
        m_busy = false;
        emit finished(cancelled);
        context->deleteLater();
    }, Qt::QueuedConnection);
    return true;
}

void CopyCatalogueWorker::cancel()
{
    m_cancelled = true;
    std::lock_guard<std::mutex> lock(m_lookupMutex);
    if (m_lookup)
        m_lookup->cancel();
}
