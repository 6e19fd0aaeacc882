#pragma once

#include "DbConnection.h"
#include "MatchKey.h"
#include "MatchKeyTable.h"
#include "PlannedCards.h"

#include <QString>
#include <atomic>
#include <utility>
#include <vector>

namespace zanvoro {

// Finds the card of a database, or a card found earlier in the same import, that a card found in
// a file is: the UID this database gives a card (CardUid) with the same name, else a shared
// ContactKey, else every field the same. The UIDs kept from the files the cards came from
// (KeptUids) count as this database's own. The database is read only for what is asked: its cards'
// names, numbers and addresses first (on the engine's own handle), their UIDs when a card with a
// UID comes, every field when a card that matched nothing else comes. The keys are kept as
// MatchKeys. Once `cancel` (if given) is true, the database is read no further: what is found then
// is not to be trusted.
class CardMatcher {
public:
    // `databaseIdentity` as given to CardUid for this database's exports.
    CardMatcher(DbConnection& connection, QString databaseIdentity, const std::atomic_bool* cancel = nullptr);

    struct Found {
        PlannedCard::Match match = PlannedCard::Match::None;
        qint64 existing = 0;    // Uid, Contact, Same
        qsizetype earlier = -1; // Earlier
    };
    // Reads the database's cards for matching now, rather than at the first card.
    void prepare();
    // The match of card `place` of the plan, which later cards then match too.
    Found match(const PlannedCards& plan, qsizetype place);

private:
    void indexContacts();
    void indexUids();
    void indexSame();
    bool cancelled() const { return m_cancel && m_cancel->load(std::memory_order_relaxed); }

    DbConnection& m_connection;
    QString m_identity;
    const std::atomic_bool* m_cancel;
    bool m_contactsRead = false;
    bool m_uidsRead = false;
    bool m_sameRead = false;
    // Each key with the first card that has it: a database card (its number), or a card of the plan
    // (minus one less its place). The database's cards come first.
    MatchKeyTable<qint64> m_contacts;
    MatchKeyTable<std::pair<qint64, MatchKey>> m_databaseUids, m_planUids; // with the name key
    MatchKeyTable<qint64> m_databaseSame, m_planSame;
    std::vector<std::pair<qint64, MatchKey>> m_names; // each database card's number and name key
    std::vector<MatchKey> m_keys;                     // the contact keys of the card at hand
};

} // namespace zanvoro
