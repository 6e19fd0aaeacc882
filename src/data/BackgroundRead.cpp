/*
 * Runs one read at a time on its own QThread with a fresh DbConnection, and reports back on the
 * owner's thread through queued calls. Each start() or fail() raises m_generation and tags the
 * read with it. finish() and Task::progressed() drop anything whose tag is no longer current, or
 * that arrives after stop() cleared m_busy. The read's error is written on the worker and read by
 * the owner only after finished().
 */
#include "BackgroundRead.h"

#include "AppError.h"
#include "DbConnection.h"
#include "ThreadHandOver.h"

#include <QThread>

namespace zanvoro {

BackgroundRead::BackgroundRead(std::function<void()> startAgain, QObject* parent)
    : QObject(parent)
    , m_startAgain(std::move(startAgain)) {}

BackgroundRead::~BackgroundRead() {
    stop();
    delete m_thread;
}

void BackgroundRead::start(const QString& filePath, Work work) {
    stop();
    delete m_thread;
    m_thread = nullptr;
    m_cancel = false;
    m_busy = true;
    m_error.clear();
    // Example: a read tagged 1 is superseded by a start() tagged 2; its queued finish(1) then
    // fails the generation test and sends nothing.
    const int generation = ++m_generation;
    m_thread = QThread::create(
        [this, generation, filePath, work = std::move(work)] { run(generation, filePath, work); });
    ThreadHandOver::handOver(this);
    m_thread->start();
}

void BackgroundRead::fail(const QString& error) {
    stop();
    m_busy = true;
    m_error = error;
    const int generation = ++m_generation;
    // Queued, so finished() reaches the owner from the event loop just as after a real read, never
    // from inside fail().
    QMetaObject::invokeMethod(
        this, [this, generation] { finish(generation); }, Qt::QueuedConnection);
}

bool BackgroundRead::stop() {
    if (m_thread) {
        m_cancel = true;
        m_thread->wait();
        ThreadHandOver::takeOver(this);
    }
    // Clearing m_busy makes the stopped read's queued finish() and progress reports do nothing.
    return std::exchange(m_busy, false);
}

void BackgroundRead::waitForThread() {
    if (m_thread) {
        m_thread->wait();
        ThreadHandOver::takeOver(this);
    }
}

void BackgroundRead::run(int generation, const QString& filePath, const Work& work) {
    ThreadHandOver::takeOver(this);
    QString error;
    try {
        DbConnection database(filePath);
        work(database, Task(this, generation));
    } catch (const AppError& failure) {
        error = failure.message();
    } catch (const std::exception& failure) {
        error = QString::fromUtf8(failure.what());
    }
    // A cancelled read writes no error and queues no finish.
    if (m_cancel) {
        ThreadHandOver::handOver(this); // stop() takes over after its wait
        return;
    }
    m_error = error;
    ThreadHandOver::queue(this, [this, generation] {
        QMetaObject::invokeMethod(
            this,
            [this, generation] {
                ThreadHandOver::takeOver(this);
                finish(generation);
            },
            Qt::QueuedConnection);
    });
}

void BackgroundRead::finish(int generation) {
    if (!m_busy || generation != m_generation)
        return; // stopped, or a newer read was started since
    m_busy = false;
    Q_EMIT finished();
}

void BackgroundRead::Task::progressed() const {
    BackgroundRead* const read = m_read;
    const int generation = m_generation;
    // One report waiting at a time: the interface thread shows the latest figures.
    if (read->m_progressPosted.exchange(true))
        return;
    ThreadHandOver::queue(&read->m_progressPosted, [read, generation] {
        QMetaObject::invokeMethod(
            read,
            [read, generation] {
                ThreadHandOver::takeOver(&read->m_progressPosted);
                // Cleared on the owner's thread before the check, so the work may post its next
                // report even when this one is dropped.
                read->m_progressPosted = false;
                if (read->m_busy && generation == read->m_generation)
                    Q_EMIT read->progressed();
            },
            Qt::QueuedConnection);
    });
}

} // namespace zanvoro
