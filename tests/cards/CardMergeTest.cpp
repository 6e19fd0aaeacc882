// Cards of one person merged into one in a real card database.
#include "CardMerge.h"
#include "CardDatabaseFixture.h"
#include "DbError.h"
#include "FullDisk.h"
#include "TableDump.h"

#include <gtest/gtest.h>

using namespace zanvoro;
using namespace zanvoro::test;

namespace {

CardNote note(const char* date, const char* text) {
    return {QString::fromUtf8(date), QString::fromUtf8(text)};
}

const QStringList kCustomers{QStringLiteral("客户")};
const QStringList kBeijing{QStringLiteral("客户"), QStringLiteral("北京客户")};

// Cards 1 to 3 are one person, card 4 another; classes 1 客户 and 2 北京客户.
QList<CardRecord> storeCards(Database& db) {
    const QList<CardRecord> cards{
        filledCard("张三", "旧公司", "010-1111", "无", "zhang@old.com", kCustomers,
                   {note("2024-05-01 09:30:00", "初次拜访"), note("", "没有日期的记事")}),
        filledCard("张三", "新公司", "无", "13800138000", "无", kBeijing,
                   {note("2024-06-12 14:00:00", "回访")}),
        filledCard("张 三", "无", "", "+86 138 0013 8000", "zhang@new.com", {},
                   {note("2024-05-01 09:30:00", "初次拜访")}),
        filledCard("李四", "海风贸易", "无", "13900000000", "无", kCustomers,
                   {note("2024-01-02 08:00:00", "李四的记事")}),
    };
    db.add(cards);
    return cards;
}

} // namespace

TEST(CardMerge, KeepsEveryNoteAndTheChosenValues) {
    Database db("db");
    const QList<CardRecord> stored = storeCards(db);

    // Offered first: the highest card, each field filled where any card fills it, the later card's
    // value where two do; "" and "无" count as nothing.
    MergeChoice choice = CardMerge::proposal(db.connection, {2, 1, 3});
    EXPECT_EQ(choice.kept, 3);
    EXPECT_EQ(choice.classId, 0);
    CardRecord offered = stored[2];
    offered.company = QStringLiteral("新公司");
    offered.telephone = QStringLiteral("010-1111");
    offered.classPath.clear();
    offered.notes.clear();
    EXPECT_EQ(choice.fields, offered);

    // The user keeps the name without the blank and files the card under 北京客户.
    choice.fields.name = QStringLiteral("张三");
    choice.classId = 2;
    CardMerge::merge(db.connection, {1, 2, 3}, choice);

    CardRecord merged = choice.fields;
    merged.id = 3;
    merged.classPath = kBeijing;
    merged.notes = stored[0].notes + stored[1].notes + stored[2].notes;
    CardRecord other = stored[3];
    other.id = 4;
    EXPECT_EQ(db.cards(), (QList<CardRecord>{merged, other}));
    EXPECT_EQ(db.connection.scalar(QStringLiteral("select ClassName from NameCard where ID = 3")).toString(),
              QStringLiteral("北京客户"));
}

// Cards keep the number of a class deleted since (they are then listed under the root): the merge
// first offered files the card under the root rather than being refused for that class.
TEST(CardMerge, TheClassOfferedForACardOfADeletedClassIsTheRoot) {
    Database db("db");
    storeCards(db);
    db.connection.exec(QStringLiteral("delete from ClassSet where ID = 2")); // card 2's class
    const MergeChoice choice = CardMerge::proposal(db.connection, {1, 2});
    EXPECT_EQ(choice.classId, 0);
    CardMerge::merge(db.connection, {1, 2}, choice);
    EXPECT_EQ(db.connection.scalar(QStringLiteral("select Class || ClassName from NameCard where ID = 2"))
                  .toString(),
              QStringLiteral("0所有名片"));
}

TEST(CardMerge, AChoiceThatNoLongerHoldsChangesNothing) {
    struct Case {
        const char* what;
        QList<qint64> cards;
        qint64 kept;
        qint64 classId;
    };
    const Case cases[] = {
        {"a card removed since", {1, 2, 9}, 2, 1},
        {"the kept card not among the cards", {1, 2}, 3, 1},
        {"the class removed since", {1, 2}, 2, 7},
    };
    for (const Case& c : cases) {
        Database db("db");
        storeCards(db);
        const QStringList before = tableDump(db.connection.database());
        MergeChoice choice = CardMerge::proposal(db.connection, {1, 2});
        choice.kept = c.kept;
        choice.classId = c.classId;
        EXPECT_THROW(CardMerge::merge(db.connection, c.cards, choice), AppError) << c.what;
        EXPECT_EQ(tableDump(db.connection.database()), before) << c.what;
    }
}

TEST(CardMerge, AnEngineErrorRollsEverythingBack) {
    Database db("db");
    storeCards(db);
    const QStringList before = tableDump(db.connection.database());
    // The last step fails, after the kept card was written and the notes moved.
    db.connection.exec(QStringLiteral("create trigger refuse before delete on NameCard "
                                      "begin select raise(abort, 'refused'); end"));
    const MergeChoice choice = CardMerge::proposal(db.connection, {1, 2, 3});
    EXPECT_THROW(CardMerge::merge(db.connection, {1, 2, 3}, choice), DbError);
    EXPECT_EQ(tableDump(db.connection.database()), before);
}

TEST(CardMerge, AFullDiskKeepsEveryCardAndNote) {
    FullDisk::install();
    Database db("db");
    db.connection.close(); // reopened on the layer that can fill up
    storeCards(db);
    const QString longText(300, QLatin1Char('n'));
    db.connection.transaction([&] {
        for (int i = 0; i < 400; ++i)
            db.connection.exec(QStringLiteral("insert into NoteCard (Card_ID, Note_date, Note_Txt) values "
                                              "(:ID, '2024-07-01 10:00:00', :Text)"),
                               {{QStringLiteral("ID"), 1 + i % 2}, {QStringLiteral("Text"), longText}});
    });
    const QStringList before = tableDump(db.connection.database());
    const MergeChoice choice = CardMerge::proposal(db.connection, {1, 2, 3});
    {
        const FullDisk disk(24 * 1024);
        try {
            CardMerge::merge(db.connection, {1, 2, 3}, choice);
            ADD_FAILURE() << "the cards were merged on a full disk";
        } catch (const DbError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("database or disk is full"));
        }
        EXPECT_TRUE(FullDisk::refusedAny());
    }
    EXPECT_EQ(tableDump(db.connection.database()), before);
    EXPECT_EQ(db.connection.scalar(QStringLiteral("pragma integrity_check")).toString(),
              QStringLiteral("ok"));
}
