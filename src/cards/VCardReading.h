#pragma once

#include "BackgroundRead.h"
#include "VCardImport.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>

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
    bool isBusy() const { return m_read.isBusy(); }
    // What the read found, once finished() was sent; null when it failed (error() says why).
    std::unique_ptr<VCardImport> take();
    const QString& error() const { return m_read.error(); }

Q_SIGNALS:
    // Sent on the thread that made this object: the cards found so far, the bytes of the files read
    // so far and of all of them.
    void progressed(qint64 cards, qint64 bytesRead, qint64 bytes);
    // The read has started anew (after the file was replaced).
    void restarted();
    void finished();

private:
    DbConnection& m_connection;
    QStringList m_files;
    std::unique_ptr<VCardImport> m_import; // used by the thread while it reads
    std::atomic<qint64> m_cards{0};
    std::atomic<qint64> m_bytesRead{0};
    std::atomic<qint64> m_bytes{0};
    BackgroundRead m_read{[this] {
        Q_EMIT restarted();
        start();
    }};
};

} // namespace zanvoro
