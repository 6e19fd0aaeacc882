#pragma once

#include "CardMatcher.h"
#include "DbConnection.h"
#include "PlannedCards.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zanvoro {

// Something found while reading the files, for the user to see, with its file and line (0: the
// file as a whole). A problem that refuses its file (it is no vCard file, or cannot be read)
// refuses the whole import.
struct ImportProblem {
    QString file;
    int line = 0;
    QString message;
    bool refusesFile = false;
};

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

    // `databaseIdentity` as given to CardUid for this database's exports.
    VCardImport(DbConnection& connection, QString databaseIdentity);

    void read(const QStringList& paths);
    // The cards found, in the order of the files.
    const PlannedCards& plan() const { return m_plan; }
    qsizetype cardCount() const { return m_plan.size(); }
    PlannedCard card(qsizetype place) const { return m_plan.planned(place); }
    // How many of the cards found are cards of the database or found earlier.
    qsizetype matchedCount() const { return m_matched; }
    const QList<ImportProblem>& problems() const { return m_problems; }
    // False when a file was refused: then nothing is stored.
    bool canApply() const;

    // Adds the new cards and skips or updates the matched ones (a card matching one added by this
    // import updates that one). An update writes the fields the
    // vCard fills, moves the card to the vCard's class when it names one, and adds the notes the card
    // does not have yet. Raises AppError when a file was refused, DbError from the engine; either
    // way nothing is stored. A plan is applied once. It can be undone (撤销).
    Outcome apply(Matches matches);

private:
    void readFile(const QString& path);

    DbConnection& m_connection;
    CardMatcher m_matcher;
    PlannedCards m_plan;
    qsizetype m_matched = 0;
    QList<ImportProblem> m_problems;
    bool m_applied = false;
};

} // namespace zanvoro
