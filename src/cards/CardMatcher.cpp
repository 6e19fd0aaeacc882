#include "CardMatcher.h"

#include "CardUid.h"
#include "EngineStatement.h"
#include "KeptUids.h"
#include "StoredCards.h"
#include "VCardCharset.h"

namespace zanvoro {
namespace {

enum Field { Name, Company, Post, Telephone, Address, Zip, Email, Http, Fax, Mobile, CardMemo };

// A value of the engine as the toolkit would read it: bytes that are not UTF-8 mended.
QByteArrayView valid(QByteArrayView bytes, QByteArray& mended) {
    if (VCardCharset::isValidUtf8(bytes))
        return bytes;
    mended = QString::fromUtf8(bytes).toUtf8();
    return mended;
}

// The value of the key in the first of the two that has it, or none.
template <typename Value>
const Value* find(const MatchKeyTable<Value>& first, const MatchKeyTable<Value>& second,
                  const MatchKey& key) {
    if (const Value* found = first.find(key))
        return found;
    return second.find(key);
}

} // namespace

CardMatcher::CardMatcher(DbConnection& connection, QString databaseIdentity, const std::atomic_bool* cancel)
    : m_connection(connection)
    , m_identity(std::move(databaseIdentity))
    , m_cancel(cancel) {}

void CardMatcher::indexContacts() {
    m_contactsRead = true;
    EngineStatement rows(
        m_connection.database(),
        QStringLiteral("select ID, Name, Telephone, Mobile, Email from NameCard order by ID"));
    std::array<QByteArray, 4> mended;
    while (!cancelled() && rows.next()) {
        const qint64 id = rows.integer(0);
        const QByteArrayView name = valid(rows.text(1), mended[0]);
        m_names.emplace_back(id, MatchKey::name(name));
        MatchKey::contacts(name, valid(rows.text(2), mended[1]), valid(rows.text(3), mended[2]),
                           valid(rows.text(4), mended[3]), m_keys);
        for (const MatchKey& key : m_keys)
            m_contacts.keepFirst(key, id);
    }
}

void CardMatcher::indexUids() {
    m_uidsRead = true;
    const QByteArray identity = m_identity.toUtf8();
    for (const auto& [id, name] : m_names)
        m_databaseUids.keepFirst(MatchKey::uid(CardUid::utf8Of(identity, id)), {id, name});
    // The UIDs kept from the files cards came from, of the cards that still have that name.
    if (!KeptUids::exist(m_connection))
        return;
    EngineStatement kept(m_connection.database(), KeptUids::rowsFrom());
    kept.bindInteger(1, 0);
    QByteArray mended;
    while (!cancelled() && kept.next()) {
        const auto card = std::lower_bound(m_names.cbegin(), m_names.cend(), kept.integer(0),
                                           [](const auto& known, qint64 id) { return known.first < id; });
        if (card != m_names.cend() && card->first == kept.integer(0) &&
            card->second == MatchKey::name(valid(kept.text(2), mended)))
            m_databaseUids.keepFirst(MatchKey::uid(kept.text(1)), *card);
    }
}

void CardMatcher::indexSame() {
    m_sameRead = true;
    EngineStatement rows(
        m_connection.database(),
        QStringLiteral("select ID, %1 from NameCard order by ID").arg(StoredCards::textColumnList()));
    std::array<QByteArray, 11> mended;
    std::array<QByteArrayView, 11> fields;
    while (!cancelled() && rows.next()) {
        for (std::size_t i = 0; i < fields.size(); ++i)
            fields[i] = valid(rows.text(int(i) + 1), mended[i]);
        m_databaseSame.keepFirst(MatchKey::same(fields), rows.integer(0));
    }
}

void CardMatcher::prepare() {
    if (!m_contactsRead)
        indexContacts();
}

CardMatcher::Found CardMatcher::match(const PlannedCards& plan, qsizetype place) {
    prepare();
    std::array<QByteArrayView, 11> fields;
    for (std::size_t i = 0; i < fields.size(); ++i)
        fields[i] = plan.field(place, i);
    const MatchKey uid = MatchKey::uid(plan.uid(place));
    const MatchKey name = MatchKey::name(fields[Name]);
    std::vector<MatchKey>& contacts = m_keys;
    MatchKey::contacts(fields[Name], fields[Telephone], fields[Mobile], fields[Email], contacts);
    const MatchKey same = MatchKey::same(fields);
    // The tables are large: their slots for this card are fetched together.
    if (!uid.isNull()) {
        m_databaseUids.prefetch(uid);
        m_planUids.prefetch(uid);
    }
    for (const MatchKey& key : contacts)
        m_contacts.prefetch(key);
    m_databaseSame.prefetch(same);
    m_planSame.prefetch(same);

    // The first index that knows the card: a database card (its number) or a card found earlier in
    // these files (minus one less its place in the plan).
    qint64 target = 0;
    PlannedCard::Match how = PlannedCard::Match::None;
    // A deleted highest card's number comes back for the next new card, and with it the UID: the
    // UID counts only with the same name.
    if (!uid.isNull()) {
        if (!m_uidsRead)
            indexUids();
        const auto* known = find(m_databaseUids, m_planUids, uid);
        if (known && known->second == name) {
            target = known->first;
            how = PlannedCard::Match::Uid;
        }
    }
    for (std::size_t i = 0; target == 0 && i < contacts.size(); ++i) {
        if (const qint64* known = m_contacts.find(contacts[i])) {
            target = *known;
            how = PlannedCard::Match::Contact;
        }
    }
    if (target == 0) {
        if (!m_sameRead)
            indexSame();
        if (const qint64* known = find(m_databaseSame, m_planSame, same)) {
            target = *known;
            how = PlannedCard::Match::Same;
        }
    }

    // Later cards of the same person match this one, or the database card it matched.
    const qint64 self = target != 0 ? target : -(place + 1);
    if (!uid.isNull() && !m_databaseUids.contains(uid))
        m_planUids.keepFirst(uid, {self, name});
    for (const MatchKey& key : contacts)
        m_contacts.keepFirst(key, self);
    m_planSame.keepFirst(same, self);

    Found found;
    if (target < 0) {
        found.match = PlannedCard::Match::Earlier;
        found.earlier = -target - 1;
    } else {
        found.match = how;
        found.existing = target;
    }
    return found;
}

} // namespace zanvoro
