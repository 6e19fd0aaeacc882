#pragma once

#include "DatabaseReaders.h"
#include "VCardImport.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>

class QThread;

namespace zanvoro {

// The first step of a vCard import (VCardImport::read) on a worker thread: the files read and their
// cards matched with the database's, read on a connection of the thread's own to the file of
// `connection`, telling its progress on the way. The import it gives stores on `connection`.
// Stopping it (or destroying it) ends the read at the next card and waits for the thread; what
// was read is dropped. A read under way while the database file is replaced starts again on the
// file put in its place.
class VCardReading : public QObject {
    Q_OBJECT
public:
    VCardReading(DbConnection& connection, QStringList files, QObject* parent = nullptr);
    ~VCardReading() override;

    // Starts reading; a read under way is stopped first. Raises AppError or DbError when the
    // database's identity cannot be read.
    void start();
    // Ends a read under way at once and waits for its thread.
    void stop();
    bool isBusy() const { return m_busy; }
    // What the read found, once finished() was sent; null when it failed (error() says why).
    std::unique_ptr<VCardImport> take();
    const QString& error() const { return m_error; }

Q_SIGNALS:
    // Sent on the thread that made this object: the cards found so far, the bytes of the files read
    // so far and of all of them.
    void progressed(qint64 cards, qint64 bytesRead, qint64 bytes);
    // The read has started anew (after the file was replaced).
    void restarted();
    void finished();

private:
    void run(int generation, const QString& file);
    void report(int generation, qint64 cards, qint64 bytesRead, qint64 bytes);

    DbConnection& m_connection;
    QStringList m_files;
    QThread* m_thread = nullptr;
    std::unique_ptr<VCardImport> m_import; // used by the thread while it reads
    QString m_error;
    std::atomic_bool m_cancel{false};
    std::atomic<qint64> m_cards{0};
    std::atomic<qint64> m_bytesRead{0};
    std::atomic<qint64> m_bytes{0};
    std::atomic_bool m_progressPosted{false};
    bool m_busy = false;
    int m_generation = 0; // of the read under way; reports of earlier ones are dropped
    bool m_restart = false;
    DatabaseReaders::Membership m_reader{[this] {
                                             m_restart = m_busy;
                                             stop();
                                         },
                                         [this] {
                                             if (std::exchange(m_restart, false)) {
                                                 Q_EMIT restarted();
                                                 start();
                                             }
                                         }};
};

} // namespace zanvoro
