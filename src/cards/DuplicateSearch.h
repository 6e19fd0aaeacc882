#pragma once

#include "BackgroundRead.h"
#include "DuplicateFinder.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <atomic>

namespace zanvoro {

// What a search for duplicate cards found: the groups not marked as not duplicates, strongest
// first, and the name of each of their cards; or the reason it failed.
struct DuplicateSearchResult {
    QList<DuplicateGroup> groups;
    QHash<qint64, QString> names;
    QString error;
};

// Looks for duplicate cards (DuplicateFinder, then IgnoredDuplicates) on a worker thread with a
// connection of its own to the file, telling its progress on the way. Destroying it stops a
// search under way and waits for it. A search under way while the database file is replaced is
// made again on the file put in its place.
class DuplicateSearch : public QObject {
    Q_OBJECT
public:
    explicit DuplicateSearch(QString filePath, QObject* parent = nullptr);
    ~DuplicateSearch() override;

    // Starts a search; one under way is stopped first.
    void start();
    bool isBusy() const;
    // What the last search found, once finished() was sent.
    DuplicateSearchResult take();

Q_SIGNALS:
    // Sent on the thread that made this object: the cards read so far of those there are.
    void progressed(qint64 done, qint64 total);
    // The search has started anew (after the file was replaced): what was found before is void.
    void restarted();
    void finished();

private:
    QString m_filePath;
    std::atomic<qint64> m_done{0};
    std::atomic<qint64> m_total{0};
    DuplicateSearchResult m_result; // written by the thread
    BackgroundRead m_read{[this] {
        Q_EMIT restarted();
        start();
    }};
};

} // namespace zanvoro
