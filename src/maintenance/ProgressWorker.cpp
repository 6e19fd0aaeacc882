/*
 * Keeps every live worker in a process-wide set, and through a post routine registered with the
 * first worker, interrupts, waits for and deletes any still alive when the application object is
 * destroyed. A worker reaches its bar only through carryOut. It queues a call on the application
 * object, which runs on the interface thread. That call does the work on the bar if the guarded
 * pointer still holds it, records the bar's value and maximum, and releases a semaphore. The
 * worker polls the semaphore every 10 ms so that an interruption request ends the wait.
 */
#include "ProgressWorker.h"

#include "ThreadHandOver.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProgressBar>
#include <QSemaphore>
#include <QSet>

namespace zanvoro {
namespace {

// Every worker made and not yet deleted. Workers are made and deleted on the interface thread.
QSet<ProgressWorker*>& liveWorkers() {
    static QSet<ProgressWorker*> workers;
    return workers;
}

void stopLiveWorkers() {
    // A copy, since each delete runs the destructor, which removes the worker from the set being
    // walked.
    const QSet<ProgressWorker*> workers = liveWorkers();
    for (ProgressWorker* worker : workers)
        worker->requestInterruption();
    // All workers are asked to stop before any is waited on, so they wind down together rather
    // than one after another.
    for (ProgressWorker* worker : workers) {
        worker->wait();
        delete worker;
    }
}

} // namespace

// What the worker and the interface thread share. The bar is touched on the interface thread only.
struct ProgressWorker::Shared {
    QPointer<QProgressBar> bar;
};

ProgressWorker::ProgressWorker(QProgressBar* bar)
    : m_shared(std::make_shared<Shared>()) {
    m_shared->bar = bar;
    ThreadHandOver::deleteWhenFinished(this);
    // The static is initialised once, so only the first worker registers the routine.
    static const bool stopAtExit = (qAddPostRoutine(stopLiveWorkers), true);
    Q_UNUSED(stopAtExit);
    liveWorkers().insert(this);
}

ProgressWorker::~ProgressWorker() {
    ThreadHandOver::takeOver(this); // the thread has finished
    liveWorkers().remove(this);
}

bool ProgressWorker::anyRunning() {
    const QSet<ProgressWorker*>& workers = liveWorkers();
    return std::any_of(workers.cbegin(), workers.cend(),
                       [](const ProgressWorker* w) { return w->isRunning(); });
}

std::optional<ProgressWorker::BarState> ProgressWorker::carryOut(std::function<void(QProgressBar&)> work) {
    struct Reply {
        QSemaphore done;
        std::optional<BarState> state;
    };
    const auto reply = std::make_shared<Reply>();
    ThreadHandOver::queue(reply.get(), [&] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [shared = m_shared, reply, work = std::move(work)] {
                ThreadHandOver::takeOver(reply.get());
                if (QProgressBar* bar = shared->bar) {
                    work(*bar);
                    reply->state = BarState{bar->value(), bar->maximum()};
                }
                ThreadHandOver::handOver(reply.get());
                reply->done.release();
            },
            Qt::QueuedConnection);
    });
    while (!reply->done.tryAcquire(1, 10))
        if (isInterruptionRequested())
            return std::nullopt;
    ThreadHandOver::takeOver(reply.get());
    return reply->state;
}

void ProgressWorker::animate(int step) {
    for (;;) {
        const std::optional<BarState> read = carryOut([](QProgressBar&) {});
        // With maximum 200 and step 2, a read of 199 sets 200; the next read, 200, ends the loop.
        if (!read || read->position >= read->maximum)
            return;
        // The bar takes no position past its maximum.
        const int next = std::min(read->position + step, read->maximum);
        if (!carryOut([next](QProgressBar& bar) { bar.setValue(next); }))
            return;
    }
}

} // namespace zanvoro
