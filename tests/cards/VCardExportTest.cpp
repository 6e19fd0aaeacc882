// Cards out of a real card database into a vCard file.
#include "VCardExport.h"
#include "AwkwardCards.h"
#include "CardDatabaseFixture.h"
#include "CardsCoreData.h"
#include "DbError.h"
#include "ReplacingFile.h"
#include "SmallDisk.h"
#include "VCardToCard.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace zanvoro;
using namespace zanvoro::test;

TEST(VCardExport, TheCardsOfTheListInItsOrderAndAFailureLeavesTheOlderFile) {
    Database db("db");
    writeVcf(db.file("awkward.vcf"), awkwardCards(), QStringLiteral("x"));
    import(db, QStringLiteral("db"), {db.file("awkward.vcf")});
    const QList<CardRecord> stored = db.cards();
    ASSERT_GE(stored.size(), 3);

    // The list's order, and a card deleted since the list was read passed over.
    const QString path = db.file("list.vcf");
    EXPECT_EQ(VCardExport::writeFile(db.connection, {stored[2].id, 999, stored[0].id}, path,
                                     VCardVersion::V30, QStringLiteral("db")),
              2);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<VCard> read = readAll(file.readAll());
    file.close();
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[0].version, VCardVersion::V30);
    EXPECT_EQ(withoutNumber(VCardToCard::convert(read[0]).card), withoutNumber(stored[2]));
    EXPECT_EQ(VCardToCard::convert(read[0]).uid, CardUid::of(QStringLiteral("db"), stored[2].id));
    EXPECT_EQ(withoutNumber(VCardToCard::convert(read[1]).card), withoutNumber(stored[0]));

    // The engine fails halfway: the file of the last export stays, and nothing else is left.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    db.connection.exec(QStringLiteral("drop table NoteCard"));
    EXPECT_THROW(
        VCardExport::writeFile(db.connection, {stored[0].id}, path, VCardVersion::V40, QStringLiteral("db")),
        DbError);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_TRUE(ReplacingFile::leftoversOf(path).isEmpty());
}

TEST(VCardExport, AFullDiskEndsTheExportAndLeavesTheOlderFile) {
    Database db("db");
    const QList<CardRecord> many = manyCards(200);
    writeVcf(db.file("many.vcf"), many, QStringLiteral("x"));
    import(db, QStringLiteral("db"), {db.file("many.vcf")});
    QList<qint64> numbers;
    for (qint64 id = 1; id <= many.size(); ++id)
        numbers.append(id);

    const SmallDisk disk(256 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << qPrintable(disk.reason());
    const QString path = disk.file(QStringLiteral("cards.vcf"));
    writeBytes(path, "older");
    disk.fill(64 * 1024);
    try {
        VCardExport::writeFile(db.connection, numbers, path, VCardVersion::V40, QStringLiteral("db"));
        ADD_FAILURE() << "the export did not fail";
    } catch (const AppError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("No space left on device"))) << error.what();
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("older"));
    EXPECT_TRUE(ReplacingFile::leftoversOf(path).isEmpty());
}
