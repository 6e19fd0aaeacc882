#pragma once

#include "DbConnection.h"
#include "VCardToCard.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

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

// A card found in a file, and the card of the database it is taken to be.
struct PlannedCard {
    enum class Match {
        None,    // a new card
        Uid,     // the UID this database gave the card when it was exported, and the same name
        Contact, // the same name and the same telephone, mobile or e-mail (ContactKey)
        Same,    // the same name and every other field the same
        Earlier, // one of these ways, a card found earlier in these files that is new
    };

    QString file;
    ImportedCard imported;
    Match match = Match::None;
    qint64 existing = 0;    // the database card matched
    qsizetype earlier = -1; // the place in the plan of the earlier card matched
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
    const QList<PlannedCard>& cards() const { return m_cards; }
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
    void indexExisting();
    void readFile(const QString& path);
    void plan(const QString& file, ImportedCard imported);

    DbConnection& m_connection;
    QString m_identity;
    bool m_indexed = false;
    QHash<QString, std::pair<qint64, QString>> m_byUid; // with the name (ContactKey) of the card
    QHash<QString, qint64> m_byContact;
    QHash<QString, qint64> m_bySame;
    QList<PlannedCard> m_cards;
    QList<ImportProblem> m_problems;
    bool m_applied = false;
};

} // namespace zanvoro
