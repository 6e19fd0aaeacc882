/*
 * Runs VCardImport::read on a BackgroundRead worker and relays its progress. The worker's callback
 * stores the counts in atomics and signals the task, and the progressed connection then emits them
 * from this object's thread. m_import is built on this thread before each read and handed out by
 * take().
 */
#include "VCardReading.h"

#include "AppError.h"
#include "DatabaseIdentity.h"

namespace zanvoro {

VCardReading::VCardReading(DbConnection& connection, QStringList files, QObject* parent)
    : QObject(parent)
    , m_connection(connection)
    , m_files(std::move(files)) {
    connect(&m_read, &BackgroundRead::progressed, this,
            [this] { Q_EMIT progressed(m_cards, m_bytesRead, m_bytes); });
    connect(&m_read, &BackgroundRead::finished, this, &VCardReading::finished);
}

VCardReading::~VCardReading() {
    stop(); // before the import the thread reads into goes
}

void VCardReading::start() {
    // Stopping first means no earlier worker still reads into m_import when it is replaced below.
    stop();
    m_import.reset();
    try {
        // The identity may be made here, the first time it is asked for: on this thread's connection.
        m_import = std::make_unique<VCardImport>(m_connection, DatabaseIdentity::of(m_connection));
    } catch (const AppError& error) {
        // An identity that cannot be read becomes m_read's error instead of an exception, and no
        // read starts.
        m_read.fail(error.message());
        return;
    }
    m_read.start(m_connection.filePath(), [this](DbConnection& database, const BackgroundRead::Task& task) {
        VCardImport::Reading reading;
        reading.database = &database;
        reading.cancel = task.cancel();
        reading.progress = [this, &task](qint64 cards, qint64 bytesRead, qint64 bytes) {
            m_cards = cards;
            m_bytesRead = bytesRead;
            m_bytes = bytes;
            task.progressed();
        };
        m_import->read(m_files, reading);
    });
}

void VCardReading::stop() {
    if (m_read.stop())
        m_import.reset();
}

std::unique_ptr<VCardImport> VCardReading::take() {
    // Waiting means the worker no longer touches m_import; after a failed read the partial import
    // is dropped and null is returned.
    m_read.waitForThread();
    if (!m_read.error().isEmpty())
        m_import.reset();
    return std::move(m_import);
}

} // namespace zanvoro
