#pragma once

#include "AwkwardCards.h"
#include "CardDatabase.h"
#include "CardRecord.h"
#include "CardToVCard.h"
#include "CardUid.h"
#include "CardWrites.h"
#include "DbConnection.h"
#include "StoredCards.h"
#include "VCardImport.h"
#include "VCardWriter.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zanvoro::test {

// A new, empty card database in a folder of its own, and what the tests of the import and the
// export do with it.
class Database {
public:
    explicit Database(const char* name)
        : Database(QString()) {
        m_path = m_dir.filePath(QString::fromLatin1(name) + QStringLiteral(".mdb"));
        connection.setFilePath(m_path);
        CardDatabase::create(m_path);
        connection.open();
    }
    // A database at a place of the test's choosing.
    explicit Database(const QString& path)
        : m_path(path)
        , connection(path) {
        if (!path.isEmpty()) {
            CardDatabase::create(m_path);
            connection.open();
        }
    }
    QString file(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }
    const QString& path() const { return m_path; }

    qint64 count(const char* table) {
        return connection.scalar(QStringLiteral("select count(*) from ") + QString::fromLatin1(table))
            .toLongLong();
    }
    // The cards stored in one transaction, in their order, with the classes of their paths.
    void add(const QList<CardRecord>& cards) {
        connection.transaction([&] {
            CardWrites writes(connection);
            for (const CardRecord& card : cards)
                writes.add(card);
        });
    }
    QList<CardRecord> cards() {
        QList<CardRecord> cards;
        StoredCards stored(connection);
        QSqlQuery ids = connection.run(QStringLiteral("select ID from NameCard order by ID"));
        while (ids.next())
            cards.append(stored.read(ids.value(0).toLongLong()));
        return cards;
    }

private:
    QTemporaryDir m_dir;
    QString m_path;

public:
    DbConnection connection;
};

// A card as the new-card dialog stores it: "无" in every field but these.
inline CardRecord filledCard(const char* name, const char* company, const char* telephone, const char* mobile,
                             const char* email, QStringList classPath = {}, QList<CardNote> notes = {}) {
    CardRecord card;
    for (const CardRecord::Column& column : CardRecord::textColumns())
        card.*column.field = QStringLiteral("无");
    card.name = QString::fromUtf8(name);
    card.company = QString::fromUtf8(company);
    card.telephone = QString::fromUtf8(telephone);
    card.mobile = QString::fromUtf8(mobile);
    card.email = QString::fromUtf8(email);
    card.classPath = std::move(classPath);
    card.notes = std::move(notes);
    return card;
}

inline void writeVcf(const QString& path, const QList<CardRecord>& cards, const QString& identity) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    VCardWriter writer(file, VCardVersion::V40);
    for (qsizetype i = 0; i < cards.size(); ++i)
        CardToVCard::write(writer, cards[i], CardUid::of(identity, cards[i].id ? cards[i].id : int(i) + 1));
}

// The awkward cards `rounds` times over, each time under other names: that many people.
inline QList<CardRecord> manyCards(int rounds) {
    QList<CardRecord> many;
    for (int round = 1; round <= rounds; ++round)
        for (CardRecord card : awkwardCards()) {
            card.name += QString::number(round);
            many.append(card);
        }
    return many;
}

inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

inline CardRecord withoutNumber(CardRecord card) {
    card.id = 0;
    return card;
}

inline QList<CardRecord> withoutNumbers(QList<CardRecord> cards) {
    for (CardRecord& card : cards)
        card = withoutNumber(card);
    return cards;
}

// What a card is once imported: an empty field holds "无".
inline QList<CardRecord> asImported(QList<CardRecord> cards) {
    for (CardRecord& card : cards)
        for (const CardRecord::Column& column : CardRecord::textColumns())
            if ((card.*column.field).isEmpty() && column.field != &CardRecord::name)
                card.*column.field = QStringLiteral("无");
    return cards;
}

inline VCardImport::Outcome import(Database& db, const QString& identity, const QStringList& files,
                                   VCardImport::Matches matches = VCardImport::Matches::Skip) {
    VCardImport plan(db.connection, identity);
    plan.read(files);
    EXPECT_TRUE(plan.canApply());
    return plan.apply(matches);
}

} // namespace zanvoro::test
