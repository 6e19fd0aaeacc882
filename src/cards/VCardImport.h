#pragma once

#include "CardMatcher.h"
#include "DbConnection.h"
#include "ImportProblem.h"
#include "PlannedCards.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

namespace zanvoro {

// The import of vCard files into a card database, in two steps: read (the files read, the cards
// found and matched with the database's cards and with each other, so that two files of the same
// phone's contacts add each person once; every problem with its file and line; nothing is
// stored), then apply (all of it in one transaction on the connection, or nothing). Missing classes
// of a card's class path are made under the root. The caller tells the rest of the program which
// cards changed (Outcome::cards).
class VCardImport {
public:
    enum class Matches { Skip, Update };
    struct Outcome {
        int added = 0;
        int updated = 0;
        int skipped = 0;
        QList<qint64> cards; // the numbers of the cards added or updated
    };

    // How a read goes on a thread other than the connection's.
    struct Reading {
        // The database's cards are read on this connection to the same file (one of the reading
        // thread) instead of the import's.
        DbConnection* database = nullptr;
        // Told every few hundred cards: the cards found so far, the bytes of the files read so far
        // and of all of them.
        std::function<void(qint64 cards, qint64 bytesRead, qint64 bytes)> progress;
        // Once true, the read ends at the next card or row: what it found is no plan to apply.
        const std::atomic_bool* cancel = nullptr;
    };

    // `databaseIdentity` as given to CardUid for this database's exports. The cards are stored on
    // `connection`, and matched with its cards unless the read is given another connection.
    VCardImport(DbConnection& connection, QString databaseIdentity);

    // Reads the files, once. False when the read was cancelled: then nothing can be stored.
    bool read(const QStringList& paths, const Reading& reading);
    bool read(const QStringList& paths);
    // The cards found, in the order of the files.
    const PlannedCards& plan() const { return m_plan; }
    qsizetype cardCount() const { return m_plan.size(); }
    PlannedCard card(qsizetype place) const { return m_plan.planned(place); }
    // How many of the cards found are cards of the database or found earlier.
    qsizetype matchedCount() const { return m_matched; }
    const QList<ImportProblem>& problems() const { return m_problems; }
    // False when a file was refused or the read cancelled: then nothing is stored.
    bool canApply() const;

    // Adds the new cards and skips or updates the matched ones (a card matching one added by this
    // import updates that one). An update writes the fields the
    // vCard fills, moves the card to the vCard's class when it names one, and adds the notes the card
    // does not have yet. Raises AppError when a file was refused, DbError from the engine; either
    // way nothing is stored. A plan is applied once. It can be undone (撤销).
    Outcome apply(Matches matches);

private:
    DbConnection& m_connection;
    QString m_identity;
    PlannedCards m_plan;
    qsizetype m_matched = 0;
    QList<ImportProblem> m_problems;
    bool m_read = false;
    bool m_cancelled = false;
    bool m_applied = false;
};

} // namespace zanvoro
