/*
 * Reads one statement's row keys on a worker thread with its own DbConnection, leaving them in
 * m_keys and signalling done() through a queued call. The constructor starts the read; take()
 * waits for it and moves the keys out. Around a file replacement the Membership callbacks stop the
 * read, and restart it only if the keys were not yet taken.
 */
#include "BackgroundKeys.h"

#include "DbConnection.h"
#include "RowKeyReader.h"
#include "ThreadHandOver.h"

#include <QThread>

namespace zanvoro {

BackgroundKeys::BackgroundKeys(const QString& filePath, const QString& keyStatement,
                               const QVariantMap& params, QObject* parent)
    : QObject(parent)
    , m_filePath(filePath)
    , m_keyStatement(keyStatement)
    , m_params(params) {
    startReading();
}

BackgroundKeys::~BackgroundKeys() {
    m_stop = true;
    m_thread->wait();
    ThreadHandOver::takeOver(this);
    delete m_thread;
}

void BackgroundKeys::startReading() {
    // Only a restart reaches here with a thread: that thread has ended, and is waited for and
    // deleted before the next one starts.
    if (m_thread) {
        m_thread->wait();
        ThreadHandOver::takeOver(this);
        delete m_thread;
    }
    m_stop = false;
    m_thread = QThread::create([this] {
        try {
            DbConnection connection(m_filePath);
            m_keys = RowKeyReader::read(connection, m_keyStatement, m_params, m_stop);
        } catch (const std::exception& error) {
            qWarning("The list's keys could not be read on a worker thread: %s", error.what());
            // A failed read leaves no keys, so take() returns nothing.
            m_keys.reset();
        }
        ThreadHandOver::queue(this, [this] {
            QMetaObject::invokeMethod(
                this, [this] { Q_EMIT done(); }, Qt::QueuedConnection);
        });
    });
    m_thread->start();
}

void BackgroundKeys::stopReading() {
    m_stop = true;
    m_thread->wait();
    ThreadHandOver::takeOver(this);
    m_restart = !m_taken;
}

std::optional<std::vector<qint64>> BackgroundKeys::take() {
    m_thread->wait();
    ThreadHandOver::takeOver(this);
    m_taken = true;
    return std::move(m_keys);
}

} // namespace zanvoro
