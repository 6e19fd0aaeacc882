// Cards out of a real card database into a vCard file.
#include "VCardExport.h"
#include "AwkwardCards.h"
#include "CardDatabaseFixture.h"
#include "CardsCoreData.h"
#include "DbError.h"
#include "ReplacingFile.h"
#include "SmallDisk.h"
#include "VCardToCard.h"

#include <QBuffer>
#include <QFile>
#include <gtest/gtest.h>

using namespace zanvoro;
using namespace zanvoro::test;

// The awkward cards first go through the real import, so the export reads them back from stored
// rows.
TEST(VCardExport, TheCardsOfTheListInItsOrderAndAFailureLeavesTheOlderFile) {
    Database db("db");
    // Written as this database would write them, so the cards take its own UIDs.
    writeVcf(db.file("awkward.vcf"), awkwardCards(), QStringLiteral("db"));
    import(db, QStringLiteral("db"), {db.file("awkward.vcf")});
    const QList<CardRecord> stored = db.cards();
    ASSERT_GE(stored.size(), 3);

    // The list's order, and a card deleted since the list was read passed over.
    const QString path = db.file("list.vcf");
    // Number 999 has no card, so two cards are written: stored[2] before stored[0], as the list
    // gives them.
    EXPECT_EQ(VCardExport::writeFile(db.connection, {stored[2].id, 999, stored[0].id}, path,
                                     VCardVersion::V30, QStringLiteral("db")),
              2);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<VCard> read = readAll(file.readAll());
    file.close();
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[0].version, VCardVersion::V30);
    // withoutNumber drops the card number on both sides, so the round trip must give back every
    // other field.
    EXPECT_EQ(withoutNumber(VCardToCard::convert(read[0]).card), withoutNumber(stored[2]));
    // The UID is made from the identity handed to the export and the card's number.
    EXPECT_EQ(VCardToCard::convert(read[0]).uid, CardUid::of(QStringLiteral("db"), stored[2].id));
    EXPECT_EQ(withoutNumber(VCardToCard::convert(read[1]).card), withoutNumber(stored[0]));

    // The engine fails halfway: the file of the last export stays, and nothing else is left.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The bytes of the successful export, kept to compare after the failed one.
    const QByteArray before = file.readAll();
    file.close();
    db.connection.exec(QStringLiteral("drop table NoteCard"));
    EXPECT_THROW(
        VCardExport::writeFile(db.connection, {stored[0].id}, path, VCardVersion::V40, QStringLiteral("db")),
        DbError);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    // No temporary file is left beside the target after the failure.
    EXPECT_TRUE(ReplacingFile::leftoversOf(path).isEmpty());
}

TEST(VCardExport, AnyListOfNumbersGivesTheCardsAsEachIsWrittenAlone) {
    // The export reads the cards and notes of the whole list in number order; what it writes is
    // what each card read by itself gives.
    Database db("db");
    writeVcf(db.file("many.vcf"), manyCards(20), QStringLiteral("db"));
    import(db, QStringLiteral("db"), {db.file("many.vcf")});
    // This leaves a gap: numbers 40 to 99 now have no card, so the case that runs through all
    // numbers passes over them.
    db.connection.exec(QStringLiteral("delete from NameCard where ID between 40 and 99"));
    // Extra notes, one of them without a date, so the notes read for each card must land on the
    // right card.
    db.connection.exec(QStringLiteral("insert into NoteCard (Card_ID, Note_date, Note_Txt) values "
                                      "(7, '2024-01-01 08:00:00', '补记'), (3, null, '第三张的第二条')"));
    QList<qint64> all;
    for (qint64 id = 1; id <= 125; ++id)
        all.append(id);
    // 125 down to 1.
    QList<qint64> reversed(all.rbegin(), all.rend());
    QList<qint64> scattered;
    // 1, 38, 75 and 112.
    for (qint64 id = 1; id <= 125; id += 37)
        scattered.append(id);
    const struct {
        const char* what;
        QList<qint64> numbers;
    } cases[] = {
        {"in order, over the gap of deleted cards", all},
        {"backwards", reversed},
        {"far apart", scattered},
        {"twice, and a number out of order", {3, 3, 120, 2, 7, 7, 1000, 0, -5}},
    };
    StoredCards stored(db.connection);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The expected bytes: each existing number written on its own through CardToVCard into a
        // 3.0 writer, repeats included.
        QByteArray expected;
        QBuffer buffer(&expected);
        buffer.open(QIODevice::WriteOnly);
        VCardWriter writer(buffer, VCardVersion::V30);
        int cards = 0;
        for (const qint64 id : c.numbers) {
            // A number without a NameCard row is skipped here, as the export skips it.
            if (db.connection
                    .scalar(QStringLiteral("select count(*) from NameCard where ID = :ID"),
                            {{QStringLiteral("ID"), id}})
                    .toInt() == 0)
                continue;
            CardToVCard::write(writer, stored.read(id), CardUid::of(QStringLiteral("db"), int(id)));
            ++cards;
        }
        QByteArray bytes;
        QBuffer out(&bytes);
        out.open(QIODevice::WriteOnly);
        // Repeats count once per occurrence, because the expected bytes hold a card for each of
        // them.
        EXPECT_EQ(VCardExport::write(db.connection, c.numbers, out, VCardVersion::V30, QStringLiteral("db")),
                  cards);
        EXPECT_EQ(bytes, expected);
    }
}

TEST(VCardExport, TextThatIsNotUtf8IsMendedSoTheFileStaysUtf8) {
    Database db("db");
    // The name is stored as bytes that end partway through a character.
    db.connection.exec(QStringLiteral("insert into NameCard (ID, Name, Company, Class) values (1, "
                                      "cast(x'E5BCA0E4B8' as text), '公司', 0)"));
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    EXPECT_EQ(VCardExport::write(db.connection, {1}, out, VCardVersion::V40, QStringLiteral("db")), 1);
    // The whole output must be valid UTF-8 even though the stored name was not.
    EXPECT_TRUE(QByteArrayView(bytes).isValidUtf8());
    const QList<VCard> read = readAll(bytes);
    ASSERT_EQ(read.size(), 1);
    // The expected name is what QString::fromUtf8 makes of the same stored bytes.
    EXPECT_EQ(VCardToCard::convert(read[0]).card.name,
              QString::fromUtf8("\xE5\xBC\xA0\xE4\xB8")); // 张 and replacement characters
    // The company beside the damaged name comes through untouched.
    EXPECT_EQ(VCardToCard::convert(read[0]).card.company, QStringLiteral("公司"));
}

TEST(VCardExport, AFullDiskEndsTheExportAndLeavesTheOlderFile) {
    Database db("db");
    const QList<CardRecord> many = manyCards(200);
    // Written under another identity, then imported here; the test takes their numbers to be 1 up
    // to the count.
    writeVcf(db.file("many.vcf"), many, QStringLiteral("x"));
    import(db, QStringLiteral("db"), {db.file("many.vcf")});
    QList<qint64> numbers;
    for (qint64 id = 1; id <= many.size(); ++id)
        numbers.append(id);

    // Without a small disk the test is skipped, and the reason is given.
    const SmallDisk disk(256 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << qPrintable(disk.reason());
    const QString path = disk.file(QStringLiteral("cards.vcf"));
    // An earlier export's content, which must survive.
    writeBytes(path, "older");
    disk.fill(64 * 1024);
    try {
        // Reaching the next line means no error was thrown.
        VCardExport::writeFile(db.connection, numbers, path, VCardVersion::V40, QStringLiteral("db"));
        ADD_FAILURE() << "the export did not fail";
    } catch (const AppError& error) {
        // The error's message must carry the system's text for a full disk.
        EXPECT_TRUE(error.message().contains(QStringLiteral("No space left on device"))) << error.what();
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("older"));
    // Nothing of the interrupted write is left beside the file.
    EXPECT_TRUE(ReplacingFile::leftoversOf(path).isEmpty());
}
