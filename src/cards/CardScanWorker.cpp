#include "CardScanWorker.h"

#include "ThreadHandOver.h"

#include <QCoreApplication>
#include <QSet>
#include <algorithm>
#include <exception>
#include <utility>

namespace zanvoro {
namespace {

// Every worker made and not yet deleted. Workers are made and deleted on the interface thread.
QSet<CardScanWorker*>& liveWorkers() {
    static QSet<CardScanWorker*> workers;
    return workers;
}

void stopLiveWorkers() {
    const QSet<CardScanWorker*> workers = liveWorkers();
    for (CardScanWorker* worker : workers)
        worker->finish();
    for (CardScanWorker* worker : workers) {
        worker->wait();
        delete worker;
    }
}

// The message, and on a second line the error's own text where it has one.
QString withCause(const QString& message, const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return message + QStringLiteral("\r\n") + QString::fromUtf8(e.what());
    } catch (...) {
        return message;
    }
}

} // namespace

CardScanWorker::CardScanWorker() {
    // Deletes the worker when its thread ends after finish(); runs on the interface thread, which
    // alone decides when the worker goes.
    connect(this, &QThread::finished, this, [this] {
        if (m_finishing)
            deleteLater();
    });
    // Runs on the finishing thread, after the worker's last use there: the destructor's wait()
    // takes over from this point.
    connect(
        this, &QThread::finished, this,
        [this] {
            const CardScanWorker* const ending = this;
            ThreadHandOver::handOver(ending);
        },
        Qt::DirectConnection);
    static const bool stopAtExit = (qAddPostRoutine(stopLiveWorkers), true);
    Q_UNUSED(stopAtExit);
    liveWorkers().insert(this);
}

CardScanWorker::~CardScanWorker() {
    m_stop = true;
    {
        const std::lock_guard lock(m_mutex);
        m_taken.notify_all();
    }
    wait();
    ThreadHandOver::takeOver(this); // the thread has ended
    liveWorkers().remove(this);
}

bool CardScanWorker::anyLeft() {
    return !liveWorkers().isEmpty();
}

bool CardScanWorker::anyWaitingForPictures() {
    const QSet<CardScanWorker*>& workers = liveWorkers();
    return std::any_of(workers.cbegin(), workers.cend(), [](const CardScanWorker* worker) {
        const std::lock_guard lock(worker->m_mutex);
        return worker->m_waiting;
    });
}

void CardScanWorker::read(QStringList files) {
    const std::lock_guard lock(m_mutex);
    m_files = std::move(files);
    m_given = true;
    m_taken.notify_all();
}

std::optional<CardScanResult> CardScanWorker::take() {
    const std::lock_guard lock(m_mutex);
    if (m_results.empty())
        return std::nullopt;
    CardScanResult result = std::move(m_results.front());
    m_results.pop_front();
    m_taken.notify_all();
    return result;
}

QString CardScanWorker::failure() const {
    const std::lock_guard lock(m_mutex);
    return m_failure;
}

bool CardScanWorker::isReading() const {
    const std::lock_guard lock(m_mutex);
    return m_results.empty() && !m_ended;
}

bool CardScanWorker::atEnd() const {
    const std::lock_guard lock(m_mutex);
    return m_ended && m_results.empty();
}

void CardScanWorker::finish() {
    m_finishing = true;
    m_stop = true;
    {
        const std::lock_guard lock(m_mutex);
        m_taken.notify_all();
    }
    if (!isRunning())
        deleteLater();
}

bool CardScanWorker::waitForPictures() {
    std::unique_lock lock(m_mutex);
    m_waiting = true;
    m_taken.wait(lock, [this] { return stopping() || m_given; });
    m_waiting = false;
    return !stopping();
}

bool CardScanWorker::keep(CardScanResult result) {
    std::unique_lock lock(m_mutex);
    m_results.push_back(std::move(result));
    lock.unlock();
    announce();
    lock.lock();
    m_taken.wait(lock, [this] { return stopping() || m_results.size() < std::size_t{kReadAhead}; });
    return !stopping();
}

void CardScanWorker::run() {
    const auto cancelled = [this] { return stopping(); };
    [&] {
        std::optional<CardPictureReader> reader;
        try {
            reader.emplace(cancelled);
        } catch (...) {
            // Without its engines nothing can be read.
            const QString failure = withCause(QStringLiteral("名片识别无法启动。"), std::current_exception());
            const std::lock_guard lock(m_mutex);
            m_failure = failure;
            return;
        }
        if (!waitForPictures())
            return; // a half-loaded reader is never used
        // Read only: the interface thread reads the list too, and a non-const walk could detach it.
        for (const QString& file : std::as_const(m_files)) {
            if (stopping())
                return;
            CardScanResult result;
            try {
                result = reader->read(file, cancelled);
            } catch (...) {
                result = {
                    {}, {}, withCause(QStringLiteral("读取这张图片时出错。"), std::current_exception())};
            }
            if (stopping() || !keep(std::move(result)))
                return;
        }
    }();
    {
        const std::lock_guard lock(m_mutex);
        m_ended = true;
    }
    announce();
}

void CardScanWorker::announce() {
    // The results themselves pass under m_mutex; the signal only wakes the interface thread, and the
    // toolkit's own bookkeeping of the queued call (the slot freed after a disconnect) is its own.
    ThreadHandOver::queue(this, [this] { Q_EMIT ready(); });
}

} // namespace zanvoro
