#include "VCardImport.h"

#include "CardToVCard.h"
#include "CardUid.h"
#include "CardWrites.h"
#include "ContactKey.h"
#include "DbError.h"
#include "EngineStatement.h"
#include "StoredCards.h"
#include "VCardError.h"
#include "VCardReader.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlQuery>
#include <QVariant>

namespace zanvoro {
namespace {

// Every field of a card in one text, "无" and empty alike, line breaks of either kind alike.
QString sameKey(const CardRecord& card) {
    QStringList fields;
    for (const CardRecord::Column& column : CardRecord::textColumns()) {
        const QString& field = card.*column.field;
        fields.append(CardToVCard::holds(field)
                          ? QString(field).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                          : QString());
    }
    return fields.join(QChar(0x1F));
}

} // namespace

VCardImport::VCardImport(DbConnection& connection, QString databaseIdentity)
    : m_connection(connection)
    , m_identity(std::move(databaseIdentity)) {}

bool VCardImport::canApply() const {
    for (const ImportProblem& problem : m_problems)
        if (problem.refusesFile)
            return false;
    return true;
}

void VCardImport::indexExisting() {
    if (m_indexed)
        return;
    EngineStatement rows(
        m_connection.database(),
        QStringLiteral("select ID, %1 from NameCard order by ID").arg(StoredCards::textColumnList()));
    while (rows.next()) {
        const qint64 id = rows.integer(0);
        CardRecord card;
        int i = 1;
        for (const CardRecord::Column& column : CardRecord::textColumns())
            card.*column.field = QString::fromUtf8(rows.text(i++));
        m_byUid.insert(CardUid::normalised(CardUid::of(m_identity, int(id))),
                       {id, ContactKey::name(card.name)});
        for (const QString& key : ContactKey::keys(card))
            m_byContact.insert(key, std::min(id, m_byContact.value(key, id)));
        m_bySame.insert(sameKey(card), std::min(id, m_bySame.value(sameKey(card), id)));
    }
    m_indexed = true;
}

void VCardImport::read(const QStringList& paths) {
    indexExisting();
    for (const QString& path : paths)
        readFile(path);
}

void VCardImport::readFile(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_problems.append({name, 0, QStringLiteral("无法打开文件：%1！").arg(file.errorString()), true});
        return;
    }
    try {
        VCardReader reader(file, name);
        while (std::optional<VCard> vcard = reader.next())
            plan(name, VCardToCard::convert(*vcard));
    } catch (const VCardError& error) {
        m_problems.append({name, error.line(), error.reason(), true});
    }
}

void VCardImport::plan(const QString& file, ImportedCard imported) {
    for (const QString& problem : imported.problems)
        m_problems.append({file, imported.line, problem, false});
    if (imported.card.name.trimmed().isEmpty())
        return;
    PlannedCard planned{file, std::move(imported)};
    const CardRecord& card = planned.imported.card;
    const QString uid = CardUid::normalised(planned.imported.uid);
    const QStringList contacts = ContactKey::keys(card);
    const QString same = sameKey(card);

    // The first index that knows the card: a database card (its number) or a card found earlier in
    // these files (minus one less its place in the plan).
    qint64 target = 0;
    // A deleted highest card's number comes back for the next new card, and with it the UID: the
    // UID counts only with the same name.
    const QString nameKey = ContactKey::name(card.name);
    if (const auto known = m_byUid.constFind(uid);
        !uid.isEmpty() && known != m_byUid.cend() && known->second == nameKey) {
        target = known->first;
        planned.match = PlannedCard::Match::Uid;
    }
    for (qsizetype i = 0; target == 0 && i < contacts.size(); ++i) {
        if (m_byContact.contains(contacts[i])) {
            target = m_byContact.value(contacts[i]);
            planned.match = PlannedCard::Match::Contact;
        }
    }
    if (target == 0 && m_bySame.contains(same)) {
        target = m_bySame.value(same);
        planned.match = PlannedCard::Match::Same;
    }
    if (target < 0) {
        planned.match = PlannedCard::Match::Earlier;
        planned.earlier = -target - 1;
    } else {
        planned.existing = target;
    }

    // Later cards of the same person match this one, or the database card it matched.
    const qint64 self = target != 0 ? target : -(m_cards.size() + 1);
    if (!uid.isEmpty() && !m_byUid.contains(uid))
        m_byUid.insert(uid, {self, nameKey});
    for (const QString& key : contacts)
        m_byContact.insert(key, m_byContact.value(key, self));
    m_bySame.insert(same, m_bySame.value(same, self));
    m_cards.append(std::move(planned));
}

VCardImport::Outcome VCardImport::apply(Matches matches) {
    if (!canApply())
        throw AppError(QStringLiteral("有文件不是vCard文件或无法读取，没有导入任何名片！"));
    if (m_applied)
        throw AppError(QStringLiteral("这些名片已经导入了！"));
    Outcome outcome;
    m_connection.undoableTransaction([&] {
        CardWrites writes(m_connection);
        QList<qint64> numbers(m_cards.size(), 0); // the card each planned card became
        QSet<qint64> told; // the cards in outcome.cards: each once, however many vCards it took
        for (qsizetype i = 0; i < m_cards.size(); ++i) {
            const PlannedCard& planned = m_cards[i];
            if (planned.match == PlannedCard::Match::None) {
                numbers[i] = writes.add(planned.imported.card);
                ++outcome.added;
                told.insert(numbers[i]);
                outcome.cards.append(numbers[i]);
                continue;
            }
            numbers[i] =
                planned.match == PlannedCard::Match::Earlier ? numbers[planned.earlier] : planned.existing;
            if (matches == Matches::Skip) {
                ++outcome.skipped;
                continue;
            }
            writes.update(numbers[i], planned.imported.card);
            ++outcome.updated;
            if (!told.contains(numbers[i])) {
                told.insert(numbers[i]);
                outcome.cards.append(numbers[i]);
            }
        }
    });
    m_applied = true;
    return outcome;
}

} // namespace zanvoro
