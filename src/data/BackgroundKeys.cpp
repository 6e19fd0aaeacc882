#include "BackgroundKeys.h"

#include "DbConnection.h"
#include "RowKeyReader.h"

#include <QThread>

namespace zanvoro {

BackgroundKeys::BackgroundKeys(const QString& filePath, const QString& keyStatement,
                               const QVariantMap& params, QObject* parent)
    : QObject(parent) {
    m_thread = QThread::create([this, filePath, keyStatement, params] {
        try {
            DbConnection connection(filePath);
            m_keys = RowKeyReader::read(connection, keyStatement, params, m_stop);
        } catch (const std::exception& error) {
            qWarning("The list's keys could not be read on a worker thread: %s", error.what());
            m_keys.reset();
        }
        QMetaObject::invokeMethod(
            this, [this] { Q_EMIT done(); }, Qt::QueuedConnection);
    });
    m_thread->start();
}

BackgroundKeys::~BackgroundKeys() {
    m_stop = true;
    m_thread->wait();
    delete m_thread;
}

std::optional<std::vector<qint64>> BackgroundKeys::take() {
    m_thread->wait();
    return std::move(m_keys);
}

} // namespace zanvoro
