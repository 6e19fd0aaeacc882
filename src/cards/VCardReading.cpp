#include "VCardReading.h"

#include "AppError.h"
#include "DatabaseIdentity.h"
#include "ThreadHandOver.h"

#include <QThread>

namespace zanvoro {

VCardReading::VCardReading(DbConnection& connection, QStringList files, QObject* parent)
    : QObject(parent)
    , m_connection(connection)
    , m_files(std::move(files)) {}

VCardReading::~VCardReading() {
    stop();
    delete m_thread;
}

void VCardReading::start() {
    stop();
    delete m_thread;
    m_thread = nullptr;
    m_cancel = false;
    m_busy = true;
    m_error.clear();
    m_import.reset();
    const int generation = ++m_generation;
    try {
        // The identity may be made here, the first time it is asked for: on this thread's connection.
        m_import = std::make_unique<VCardImport>(m_connection, DatabaseIdentity::of(m_connection));
    } catch (const AppError& error) {
        m_error = error.message();
        QMetaObject::invokeMethod(
            this,
            [this, generation] {
                if (m_busy && generation == m_generation) {
                    m_busy = false;
                    Q_EMIT finished();
                }
            },
            Qt::QueuedConnection);
        return;
    }
    m_thread = QThread::create([this, generation, file = m_connection.filePath()] { run(generation, file); });
    ThreadHandOver::handOver(this);
    m_thread->start();
}

void VCardReading::stop() {
    if (m_thread) {
        m_cancel = true;
        m_thread->wait();
        ThreadHandOver::takeOver(this);
    }
    if (m_busy)
        m_import.reset();
    m_busy = false;
}

std::unique_ptr<VCardImport> VCardReading::take() {
    if (m_thread) {
        m_thread->wait();
        ThreadHandOver::takeOver(this);
    }
    return std::move(m_import);
}

void VCardReading::report(int generation, qint64 cards, qint64 bytesRead, qint64 bytes) {
    m_cards = cards;
    m_bytesRead = bytesRead;
    m_bytes = bytes;
    // One report waiting at a time: the interface thread shows the latest figures.
    if (m_progressPosted.exchange(true))
        return;
    ThreadHandOver::queue(&m_progressPosted, [this, generation] {
        QMetaObject::invokeMethod(
            this,
            [this, generation] {
                ThreadHandOver::takeOver(&m_progressPosted);
                m_progressPosted = false;
                if (m_busy && generation == m_generation)
                    Q_EMIT progressed(m_cards, m_bytesRead, m_bytes);
            },
            Qt::QueuedConnection);
    });
}

void VCardReading::run(int generation, const QString& file) {
    ThreadHandOver::takeOver(this);
    QString error;
    try {
        DbConnection database(file);
        VCardImport::Reading reading;
        reading.database = &database;
        reading.cancel = &m_cancel;
        reading.progress = [this, generation](qint64 cards, qint64 bytesRead, qint64 bytes) {
            report(generation, cards, bytesRead, bytes);
        };
        m_import->read(m_files, reading);
    } catch (const AppError& failure) {
        error = failure.message();
    } catch (const std::exception& failure) {
        error = QString::fromUtf8(failure.what());
    }
    if (m_cancel) {
        ThreadHandOver::handOver(this); // stop() takes over after its wait
        return;
    }
    if (!error.isEmpty()) {
        m_error = error;
        m_import.reset();
    }
    ThreadHandOver::queue(this, [this, generation] {
        QMetaObject::invokeMethod(
            this,
            [this, generation] {
                ThreadHandOver::takeOver(this);
                if (!m_busy || generation != m_generation)
                    return; // stopped, or a newer read was started since
                m_busy = false;
                Q_EMIT finished();
            },
            Qt::QueuedConnection);
    });
}

} // namespace zanvoro
