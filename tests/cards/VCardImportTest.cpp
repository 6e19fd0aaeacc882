// vCard files into a real card database: what is found, what matches, one transaction.
#include "VCardImport.h"
#include "AwkwardCards.h"
#include "CardDatabaseFixture.h"
#include "DbError.h"
#include "SmallDisk.h"
#include "VCardExport.h"

#include <QFileInfo>
#include <array>
#include <atomic>
#include <gtest/gtest.h>
#include <vector>

using namespace zanvoro;
using namespace zanvoro::test;

namespace {

// No card, note or class of the files went in.
void expectNothingStored(Database& db) {
    // The databases checked this way hold none of these rows before the import, so any count above
    // zero came from it.
    EXPECT_EQ(db.count("NameCard"), 0);
    EXPECT_EQ(db.count("NoteCard"), 0);
    EXPECT_EQ(db.count("ClassSet"), 0);
}

} // namespace

TEST(VCardImport, ExportedCardsComeBackIntoAnEmptyDatabaseAndASecondImportAddsNothing) {
    Database first("first");
    // Written under a third identity, "elsewhere", not under either database's own.
    writeVcf(first.file("awkward.vcf"), awkwardCards(), QStringLiteral("elsewhere"));
    const VCardImport::Outcome filled = import(first, QStringLiteral("first"), {first.file("awkward.vcf")});
    // The first database is empty, so every card of the file is added.
    EXPECT_EQ(filled.added, awkwardCards().size());
    const QList<CardRecord> stored = first.cards();
    // asImported gives the cards as the import is expected to store them.
    EXPECT_EQ(withoutNumbers(stored), asImported(awkwardCards()));

    // Out of the first database and into a second, empty one.
    QList<qint64> numbers;
    for (const CardRecord& card : stored)
        numbers.append(card.id);
    // The export returns how many cards it wrote, which is all of them.
    EXPECT_EQ(VCardExport::writeFile(first.connection, numbers, first.file("export.vcf"), VCardVersion::V40,
                                     QStringLiteral("first")),
              stored.size());
    Database second("second");
    EXPECT_EQ(import(second, QStringLiteral("second"), {first.file("export.vcf")}).added, stored.size());
    // The second database holds the same cards as the first, apart from their numbers.
    EXPECT_EQ(withoutNumbers(second.cards()), withoutNumbers(stored));
    const qint64 classes = second.count("ClassSet");
    EXPECT_EQ(classes,
              16); // 客户/北京客户, 𠀋类, a;b/c,d/e\f, 一 ... 八, and "华东/上海" and "\/尾\" below 客户

    // The same file again adds nothing, whether matches are skipped or updated.
    for (VCardImport::Matches matches : {VCardImport::Matches::Skip, VCardImport::Matches::Update}) {
        // The same file into the same database: every card now finds its match.
        const VCardImport::Outcome again =
            import(second, QStringLiteral("second"), {first.file("export.vcf")}, matches);
        EXPECT_EQ(again.added, 0);
        // Each card counts once, as skipped or as updated, and never as added.
        EXPECT_EQ(again.skipped + again.updated, stored.size());
        EXPECT_EQ(withoutNumbers(second.cards()), withoutNumbers(stored));
        // Updating the matches creates no class anew.
        EXPECT_EQ(second.count("ClassSet"), classes);
    }

    // Back into the first database, the cards are known by their UIDs.
    VCardImport back(first.connection, QStringLiteral("first"));
    back.read({first.file("export.vcf")});
    ASSERT_EQ(back.cardCount(), stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        EXPECT_EQ(back.card(i).match, PlannedCard::Match::Uid);
        EXPECT_EQ(back.card(i).existing, stored[i].id);
    }
}

// For each choice there is a fresh database and two files: an older 2.1 file and a newer 3.0 file
// with the same two people and one more.
TEST(VCardImport, TwoFilesOfTheSamePeopleAddEachPersonOnce) {
    for (VCardImport::Matches matches : {VCardImport::Matches::Skip, VCardImport::Matches::Update}) {
        Database db("db");
        // Here 张三 has only an N, given as family and given name, and a bare mobile; the import is
        // expected to name him 张三.
        writeBytes(db.file("old.vcf"),
                   "BEGIN:VCARD\r\nVERSION:2.1\r\nN:张;三\r\nTEL;CELL:13800138000\r\nEND:VCARD\r\n"
                   "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:李四\r\nEMAIL:li@x.cn\r\nEND:VCARD\r\n");
        // The same mobile with a country code and spaces, and the same email in capitals.
        writeBytes(db.file("new.vcf"),
                   "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:张三\r\nTEL;TYPE=CELL:+86 138 0013 8000\r\n"
                   "TITLE:经理\r\nEND:VCARD\r\n"
                   "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:李四\r\nEMAIL:LI@X.CN\r\nEND:VCARD\r\n"
                   "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:王五\r\nEND:VCARD\r\n");
        VCardImport plan(db.connection, QStringLiteral("db"));
        plan.read({db.file("old.vcf"), db.file("new.vcf")});
        ASSERT_EQ(plan.cardCount(), 5);
        // The newer 张三 matches the file's own card 0 rather than a stored card, and the newer 李四
        // matches card 1.
        EXPECT_EQ(plan.card(2).match, PlannedCard::Match::Earlier);
        EXPECT_EQ(plan.card(2).earlier, 0);
        EXPECT_EQ(plan.card(3).earlier, 1);
        // 王五 matches nothing and is new.
        EXPECT_EQ(plan.card(4).match, PlannedCard::Match::None);
        const VCardImport::Outcome outcome = plan.apply(matches);
        // One card is added per person: 张三, 李四 and 王五.
        EXPECT_EQ(outcome.added, 3);
        EXPECT_EQ(outcome.skipped + outcome.updated, 2);
        const QList<CardRecord> cards = db.cards();
        ASSERT_EQ(cards.size(), 3);
        EXPECT_EQ(cards[0].name, QStringLiteral("张三"));
        // The older 张三 set no title, which is stored as 无; updating takes 经理 from the newer card.
        EXPECT_EQ(cards[0].post,
                  matches == VCardImport::Matches::Skip ? QStringLiteral("无") : QStringLiteral("经理"));
        // The outcome lists the numbers the three people were given.
        EXPECT_EQ(outcome.cards, (QList<qint64>{1, 2, 3}));
    }
}

TEST(VCardImport, AFileThatIsNoVCardStoresNothing) {
    Database db("db");
    writeVcf(db.file("good.vcf"), awkwardCards(), QStringLiteral("x"));
    // The second card of bad.vcf has no END:VCARD.
    writeBytes(db.file("bad.vcf"),
               "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:A\r\nEND:VCARD\r\nBEGIN:VCARD\r\nFN:B\r\n");
    VCardImport plan(db.connection, QStringLiteral("db"));
    // missing.vcf does not exist in the directory.
    plan.read({db.file("good.vcf"), db.file("bad.vcf"), db.file("missing.vcf")});
    // good.vcf gives no problem; there is one for bad.vcf and one for the missing file.
    ASSERT_EQ(plan.problems().size(), 2);
    EXPECT_EQ(plan.problems()[0].file, QStringLiteral("bad.vcf"));
    EXPECT_EQ(plan.problems()[0].line, 5);
    EXPECT_EQ(plan.problems()[0].message, QStringLiteral("BEGIN:VCARD没有对应的END:VCARD！"));
    EXPECT_EQ(plan.problems()[1].file, QStringLiteral("missing.vcf"));
    // A refused file refuses the whole plan, good.vcf's cards included.
    EXPECT_FALSE(plan.canApply());
    // Applying a refused plan throws before anything is stored.
    EXPECT_THROW(plan.apply(VCardImport::Matches::Skip), AppError);
    expectNothingStored(db);
}

TEST(VCardImport, AnEngineErrorRollsEverythingBack) {
    Database db("db");
    writeVcf(db.file("cards.vcf"), awkwardCards(), QStringLiteral("x"));
    // The third card is refused by the engine, after two cards, their notes and classes went in.
    db.connection.exec(
        QStringLiteral("create trigger refuse before insert on NameCard when new.Name like '张%' "
                       "begin select raise(abort, 'refused'); end"));
    VCardImport plan(db.connection, QStringLiteral("db"));
    plan.read({db.file("cards.vcf")});
    // The DbError comes from the trigger's abort; the two cards, notes and classes stored before
    // it must be rolled back as well.
    EXPECT_THROW(plan.apply(VCardImport::Matches::Skip), DbError);
    expectNothingStored(db);
}

TEST(VCardImport, AFullDiskStoresNothing) {
    const SmallDisk disk(1024 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << qPrintable(disk.reason());
    // The database lives on the small disk, so storing the 300 cards runs into that disk's limit.
    Database db(disk.file(QStringLiteral("cards.mdb")));
    QTemporaryDir files;
    // The vCard file lives in an ordinary temporary directory, off the small disk, so reading it
    // does not depend on that disk.
    const QString vcf = files.filePath(QStringLiteral("many.vcf"));
    const QList<CardRecord> many = manyCards(300);
    writeVcf(vcf, many, QStringLiteral("x"));
    disk.fill(64 * 1024);
    VCardImport plan(db.connection, QStringLiteral("db"));
    plan.read({vcf});
    // The engine's failure to write comes out as a DbError, and the whole apply is undone.
    EXPECT_THROW(plan.apply(VCardImport::Matches::Skip), DbError);
    expectNothingStored(db);
}

TEST(VCardImport, APhonesCategoriesFileTheCardAndTheRestAreKeptInTheRemark) {
    Database db("db");
    // 李四 has "My Contacts,Starred in Android" on one CATEGORIES line and 同学 on another; 王五's value
    // holds an escaped backslash before a slash.
    writeBytes(
        db.file("phone.vcf"),
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:李四\r\nTEL;TYPE=CELL:13900139000\r\n"
        "CATEGORIES:My Contacts,Starred in Android\r\nCATEGORIES:同学\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:王五\r\nCATEGORIES:客户/华东\\\\/上海,朋友\r\nEND:VCARD\r\n");
    EXPECT_EQ(import(db, QStringLiteral("db"), {db.file("phone.vcf")}).added, 2);
    const QList<CardRecord> cards = db.cards();
    ASSERT_EQ(cards.size(), 2);
    // Only the first category of the first CATEGORIES line becomes the class.
    EXPECT_EQ(cards[0].classPath, QStringList{QStringLiteral("My Contacts")});
    // All later categories, from both lines, are kept in the remark after the prefix, joined by
    // commas.
    EXPECT_EQ(cards[0].cardMemo, QStringLiteral("其他分类：Starred in Android,同学"));
    // A slash splits the levels, 客户 above 华东/上海; the slash that came escaped stays inside the
    // name.
    EXPECT_EQ(cards[1].classPath, (QStringList{QStringLiteral("客户"), QStringLiteral("华东/上海")}));
    EXPECT_EQ(cards[1].cardMemo, QStringLiteral("其他分类：朋友"));
    // My Contacts, 客户, and 华东/上海 under it.
    EXPECT_EQ(db.count("ClassSet"), 3);
}

TEST(VCardImport, AMatchIsUpdatedWithWhatTheVCardFillsAndKeepsTheRest) {
    Database db("db");
    // Card 5 has 无 in most fields, plus a fax, a mobile without a country code, and one note.
    db.connection.exec(QStringLiteral(
        "insert into NameCard (ID, Name, Company, Post, Telephone, Address, Zip, Email, Http, Fax, Mobile, "
        "Class, "
        "ClassName, CardMemo) values (5, '张三', '旧公司', '无', '无', '无', '无', '无', '无', '010-1111', "
        "'13800138000', 0, '所有名片', '无')"));
    db.connection.exec(QStringLiteral(
        "insert into NoteCard (Card_ID, Note_date, Note_Txt) values (5, '2024-05-01 09:30:00', '初次拜访')"));
    // The vCard's name has a space and its mobile has a country code and spaces; it repeats the
    // stored note and adds one. The second card has no FN.
    writeBytes(db.file("phone.vcf"),
               "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:张 三\r\nTEL;TYPE=CELL:+86 138 0013 8000\r\n"
               "ORG:新公司\r\nTITLE:经理\r\nCATEGORIES:客户/北京客户\r\n"
               "X-ZANVORO-NOTE;DATE=20240501T093000:初次拜访\r\n"
               "X-ZANVORO-NOTE;DATE=20240612T140000:回访\r\nEND:VCARD\r\n"
               "BEGIN:VCARD\r\nVERSION:3.0\r\nTEL:10086\r\nEND:VCARD\r\n");

    VCardImport skip(db.connection, QStringLiteral("db"));
    skip.read({db.file("phone.vcf")});
    ASSERT_EQ(skip.cardCount(), 1);
    // Matched as the same contact despite the space in the name and the differently written
    // mobile.
    EXPECT_EQ(skip.card(0).match, PlannedCard::Match::Contact);
    EXPECT_EQ(skip.card(0).existing, 5);
    ASSERT_EQ(skip.problems().size(), 1);
    EXPECT_EQ(skip.problems()[0].line, 11);
    // A card without a name is a problem, but it does not refuse the file.
    EXPECT_FALSE(skip.problems()[0].refusesFile);
    const CardRecord before = db.cards().value(0);
    EXPECT_EQ(skip.apply(VCardImport::Matches::Skip).skipped, 1);
    // Skipping leaves card 5 exactly as it was.
    EXPECT_EQ(db.cards().value(0), before);

    // A second plan on the same file, since a plan is applied only once.
    VCardImport update(db.connection, QStringLiteral("db"));
    update.read({db.file("phone.vcf")});
    const VCardImport::Outcome outcome = update.apply(VCardImport::Matches::Update);
    EXPECT_EQ(outcome.updated, 1);
    EXPECT_EQ(outcome.cards, QList<qint64>{5});
    const CardRecord after = db.cards().value(0);
    // Updating takes the name as the vCard writes it, space included.
    EXPECT_EQ(after.name, QStringLiteral("张 三"));
    EXPECT_EQ(after.company, QStringLiteral("新公司"));
    EXPECT_EQ(after.post, QStringLiteral("经理"));
    EXPECT_EQ(after.mobile, QStringLiteral("+86 138 0013 8000"));
    // The vCard has no fax, so the stored fax stays.
    EXPECT_EQ(after.fax, QStringLiteral("010-1111"));
    EXPECT_EQ(after.classPath, (QStringList{QStringLiteral("客户"), QStringLiteral("北京客户")}));
    // The note dated 20240501T093000 becomes 2024-05-01 09:30:00 and equals the stored note, so it
    // is not added twice; only 回访 is new.
    EXPECT_EQ(after.notes,
              (QList<CardNote>{{QStringLiteral("2024-05-01 09:30:00"), QStringLiteral("初次拜访")},
                               {QStringLiteral("2024-06-12 14:00:00"), QStringLiteral("回访")}}));
    // ClassName holds the last level of the class path.
    EXPECT_EQ(db.connection.scalar(QStringLiteral("select ClassName from NameCard where ID = 5")).toString(),
              QStringLiteral("北京客户"));
    EXPECT_THROW(update.apply(VCardImport::Matches::Update), AppError); // a plan is stored once
    // The failed second apply added no notes.
    EXPECT_EQ(db.cards().value(0).notes.size(), 2);
}

// A UID made from this database's identity and a card number counts only when the name agrees,
// because a deleted card's number is given out again.
TEST(VCardImport, AUidCountsOnlyWithTheSameNameForADeletedCardsNumberComesBack) {
    Database db("db");
    CardRecord zhang;
    zhang.name = QStringLiteral("张三");
    zhang.mobile = QStringLiteral("13800138000");
    // 张三 is written under identity "db", so his UID in the file is this database's own.
    writeVcf(db.file("old.vcf"), {zhang}, QStringLiteral("db"));
    ASSERT_EQ(import(db, QStringLiteral("db"), {db.file("old.vcf")}).added, 1);
    // Exported as card 1, with this database's UID for number 1.
    VCardExport::writeFile(db.connection, {1}, db.file("export.vcf"), VCardVersion::V40,
                           QStringLiteral("db"));

    // 张三 is deleted; the next new card, 李四, takes his number and so his UID.
    db.connection.exec(QStringLiteral("delete from NameCard where ID = 1"));
    CardRecord li;
    li.name = QStringLiteral("李四");
    writeVcf(db.file("li.vcf"), {li}, QStringLiteral("elsewhere"));
    ASSERT_EQ(import(db, QStringLiteral("db"), {db.file("li.vcf")}).added, 1);
    // Number 1 was given out again, to 李四.
    ASSERT_EQ(db.cards().value(0).id, 1);

    VCardImport again(db.connection, QStringLiteral("db"));
    again.read({db.file("export.vcf")});
    ASSERT_EQ(again.cardCount(), 1);
    // The UID points to card 1, but card 1 is now 李四, so 张三 matches nothing.
    EXPECT_EQ(again.card(0).match, PlannedCard::Match::None);
    // Even under Update, 张三 is added as a new card, number 2.
    EXPECT_EQ(again.apply(VCardImport::Matches::Update).added, 1);
    const QList<CardRecord> cards = db.cards();
    ASSERT_EQ(cards.size(), 2);
    EXPECT_EQ(cards[0].name, QStringLiteral("李四"));
    EXPECT_EQ(cards[1].name, QStringLiteral("张三"));
}

TEST(VCardImport, AReadOnAConnectionOfItsOwnTellsItsProgressToTheLastByte) {
    Database db("db");
    writeVcf(db.file("many.vcf"), manyCards(100), QStringLiteral("x"));
    writeBytes(db.file("one.vcf"), "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:李四\r\nEMAIL:LI@X.CN\r\nEND:VCARD\r\n");
    db.connection.exec(
        QStringLiteral("insert into NameCard (ID, Name, Email) values (5, '李四', 'li@x.cn')"));
    // The total bytes to read: the sizes of both files added together.
    const qint64 bytes = QFileInfo(db.file("many.vcf")).size() + QFileInfo(db.file("one.vcf")).size();

    // A separate connection to the same database file, opened after card 5 exists.
    DbConnection reader(db.path());
    VCardImport plan(db.connection, QStringLiteral("db"));
    std::vector<std::array<qint64, 3>> reports;
    VCardImport::Reading reading;
    reading.database = &reader;
    // Each report gives the cards found so far, the bytes read so far and the bytes in all.
    reading.progress = [&reports](qint64 cards, qint64 read, qint64 all) {
        reports.push_back({cards, read, all});
    };
    ASSERT_TRUE(plan.read({db.file("many.vcf"), db.file("one.vcf")}, reading));
    // There are more than two reports, so progress is reported during the read and not only at its
    // end.
    ASSERT_GT(reports.size(), 2u);
    // Cards and bytes never go back, and the total never changes.
    for (std::size_t i = 1; i < reports.size(); ++i) {
        EXPECT_GE(reports[i][0], reports[i - 1][0]);
        EXPECT_GE(reports[i][1], reports[i - 1][1]);
        EXPECT_EQ(reports[i][2], bytes);
    }
    // The last report counts every card and every byte.
    EXPECT_EQ(reports.back(), (std::array<qint64, 3>{plan.cardCount(), bytes, bytes}));
    // The database's cards were read on the reader's connection.
    EXPECT_EQ(plan.card(plan.cardCount() - 1).match, PlannedCard::Match::Contact);
    EXPECT_EQ(plan.card(plan.cardCount() - 1).existing, 5);
    // Under Skip, every card except the matched 李四 is added.
    EXPECT_EQ(plan.apply(VCardImport::Matches::Skip).added, plan.cardCount() - 1);
}

TEST(VCardImport, AReadCancelledOnTheWayStoresNothing) {
    Database db("db");
    writeVcf(db.file("many.vcf"), manyCards(300), QStringLiteral("x"));
    VCardImport plan(db.connection, QStringLiteral("db"));
    std::atomic_bool cancel{false};
    VCardImport::Reading reading;
    reading.cancel = &cancel;
    // The first report sets cancel, so the read stops early.
    reading.progress = [&cancel](qint64, qint64, qint64) { cancel = true; };
    // read returns false when it was cancelled.
    EXPECT_FALSE(plan.read({db.file("many.vcf")}, reading));
    EXPECT_LT(plan.cardCount(), manyCards(300).size());
    // A cancelled read leaves a plan that cannot be applied.
    EXPECT_FALSE(plan.canApply());
    EXPECT_THROW(plan.apply(VCardImport::Matches::Skip), AppError);
    expectNothingStored(db);
}

TEST(VCardImport, CardsAndProblemsOfFilesReadInManyBatchesKeepTheirOrder) {
    Database db("db");
    // Three cards without a name, each in another batch of the read.
    QByteArray many;
    // Cards 7, 607 and 1207 have no FN; the other 1497 are named.
    for (int i = 0; i < 1500; ++i)
        many +=
            i % 600 == 7
                ? QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nTEL:10086\r\nEND:VCARD\r\n")
                : QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:名片%1\r\nEND:VCARD\r\n").arg(i).toUtf8();
    writeBytes(db.file("many.vcf"), many);
    writeBytes(db.file("broken.vcf"),
               "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:王五\r\nEND:VCARD\r\nBEGIN:VCARD\r\n");
    VCardImport plan(db.connection, QStringLiteral("db"));
    // read returns true even though broken.vcf is refused; only cancelling gives false.
    ASSERT_TRUE(plan.read({db.file("many.vcf"), db.file("broken.vcf")}));
    // The 1497 named cards of many.vcf, plus 王五 from broken.vcf.
    ASSERT_EQ(plan.cardCount(), 1498);
    for (qsizetype i = 0; i < plan.cardCount(); ++i) {
        const qsizetype card = i < 1497 ? i + (i >= 7) + (i >= 606) + (i >= 1205) : 0;
        EXPECT_EQ(plan.card(i).file, i < 1497 ? QStringLiteral("many.vcf") : QStringLiteral("broken.vcf"));
        EXPECT_EQ(plan.card(i).line, 4 * card + 1) << i;
    }
    QList<std::pair<QString, int>> problems;
    for (const ImportProblem& problem : plan.problems())
        problems.append({problem.file, problem.line});
    EXPECT_EQ(problems, (QList<std::pair<QString, int>>{{QStringLiteral("many.vcf"), 4 * 7 + 1},
                                                        {QStringLiteral("many.vcf"), 4 * 607 + 1},
                                                        {QStringLiteral("many.vcf"), 4 * 1207 + 1},
                                                        {QStringLiteral("broken.vcf"), 5}}));
    // The unfinished card refuses its file.
    EXPECT_TRUE(plan.problems().last().refusesFile);
}

// The line of a UID this program gives.
static QByteArray uidLine(const QString& identity, int card) {
    // "UID:" followed by the UID made of the identity and the card number, as an exported file
    // would carry it.
    return QByteArray("UID:").append(CardUid::of(identity, card).toUtf8());
}

// A phone's export, as the phone writes it again later: each card keeps the phone's UID.
static QByteArray phoneFile(const char* wangTitle, const char* liNote, const char* zhangMobile) {
    // Each card carries a fixed phone UID; 王五 gets a TITLE line only when wangTitle is not empty.
    return QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:3f2c9a1e-phone-0001\r\nFN:张三\r\nTEL;TYPE=CELL:") +
           zhangMobile +
           "\r\nEND:VCARD\r\n"
           "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:3f2c9a1e-phone-0002\r\nFN:王五\r\n" +
           (*wangTitle ? QByteArray("TITLE:") + wangTitle + "\r\n" : QByteArray()) +
           "END:VCARD\r\n"
           "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:3f2c9a1e-phone-0003\r\nFN:李四\r\nNOTE:" +
           liNote + "\r\nEND:VCARD\r\n";
}

TEST(VCardImport, APhonesCardsAreKnownByTheirUidsAtTheNextImportThoughChangedOnThePhone) {
    for (VCardImport::Matches matches : {VCardImport::Matches::Skip, VCardImport::Matches::Update}) {
        Database db("db");
        writeBytes(db.file("phone.vcf"), phoneFile("", "老同学", "13800138000"));
        ASSERT_EQ(import(db, QStringLiteral("db"), {db.file("phone.vcf")}, matches).added, 3);
        // The same file adds nothing the second time.
        EXPECT_EQ(import(db, QStringLiteral("db"), {db.file("phone.vcf")}, matches).added, 0);

        // On the phone 王五 (a name alone) got a title, 李四 another remark, 张三 a new mobile.
        writeBytes(db.file("later.vcf"), phoneFile("经理", "大学同学", "13900139000"));
        VCardImport later(db.connection, QStringLiteral("db"));
        later.read({db.file("later.vcf")});
        ASSERT_EQ(later.cardCount(), 3);
        for (qsizetype i = 0; i < 3; ++i) {
            // Each card is known by its phone UID, even though 张三's mobile changed and 王五 has
            // nothing but a name to match by otherwise.
            EXPECT_EQ(later.card(i).match, PlannedCard::Match::Uid) << i;
            // Numbers 1 to 3, in file order.
            EXPECT_EQ(later.card(i).existing, i + 1) << i;
        }
        EXPECT_EQ(later.apply(matches).added, 0);
        const QList<CardRecord> cards = db.cards();
        ASSERT_EQ(cards.size(), 3);
        EXPECT_EQ(cards[1].post,
                  matches == VCardImport::Matches::Skip ? QStringLiteral("无") : QStringLiteral("经理"));
        // NOTE goes into the card's remark, and only Update replaces it.
        EXPECT_EQ(cards[2].cardMemo, matches == VCardImport::Matches::Skip ? QStringLiteral("老同学")
                                                                           : QStringLiteral("大学同学"));
    }
}

TEST(VCardImport, ACardMovedBetweenTwoDatabasesKeepsItsFirstUidBothWays) {
    Database first("first");
    first.add(
        {filledCard("王五", "无", "无", "无", "无"), filledCard("张三", "无", "无", "13800138000", "无")});
    VCardExport::writeFile(first.connection, {1, 2}, first.file("first.vcf"), VCardVersion::V40,
                           QStringLiteral("first"));
    Database second("second");
    // The second database takes both cards as new.
    ASSERT_EQ(import(second, QStringLiteral("second"), {first.file("first.vcf")}).added, 2);

    // 王五 gets a title in the first database; its next export is known in the second.
    first.connection.exec(QStringLiteral("update NameCard set Post = '经理' where ID = 1"));
    VCardExport::writeFile(first.connection, {1, 2}, first.file("again.vcf"), VCardVersion::V40,
                           QStringLiteral("first"));
    const VCardImport::Outcome again =
        import(second, QStringLiteral("second"), {first.file("again.vcf")}, VCardImport::Matches::Update);
    // Both cards are known by the first database's UIDs, and the changed title reaches the second
    // database.
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(again.updated, 2);
    EXPECT_EQ(second.cards().value(0).post, QStringLiteral("经理"));

    // 王五 gets a company in the second database; its export carries the first database's UID.
    second.connection.exec(QStringLiteral("update NameCard set Company = '新公司' where ID = 1"));
    VCardExport::writeFile(second.connection, {1, 2}, second.file("second.vcf"), VCardVersion::V40,
                           QStringLiteral("second"));
    QFile written(second.file("second.vcf"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    // The second database writes the UIDs the cards came with, made from "first", and not its own.
    EXPECT_TRUE(bytes.contains(uidLine(QStringLiteral("first"), 1)));
    EXPECT_TRUE(bytes.contains(uidLine(QStringLiteral("first"), 2)));
    const VCardImport::Outcome back =
        import(first, QStringLiteral("first"), {second.file("second.vcf")}, VCardImport::Matches::Update);
    // Back in the first database, the cards are known as its own numbers and updated.
    EXPECT_EQ(back.added, 0);
    EXPECT_EQ(first.cards().value(0).company, QStringLiteral("新公司"));
}

TEST(VCardImport, AKeptUidGoesWithTheNameItCameWithWhenACardsNumberIsTakenAgain) {
    Database db("db");
    writeBytes(db.file("phone.vcf"), phoneFile("", "老同学", "13800138000"));
    // The phone's three cards are stored as numbers 1 to 3.
    ASSERT_EQ(import(db, QStringLiteral("db"), {db.file("phone.vcf")}).added, 3);
    // 李四 is deleted; the next new card, 赵六, takes his number.
    db.connection.exec(QStringLiteral("delete from NameCard where ID = 3"));
    // 赵六 takes number 3.
    db.add({filledCard("赵六", "无", "无", "无", "无")});
    VCardExport::writeFile(db.connection, {3}, db.file("zhao.vcf"), VCardVersion::V40, QStringLiteral("db"));
    QFile written(db.file("zhao.vcf"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // 赵六 is exported with this database's UID for number 3, not with the phone UID that 李四 came
    // with.
    EXPECT_TRUE(written.readAll().contains(uidLine(QStringLiteral("db"), 3)));

    VCardImport again(db.connection, QStringLiteral("db"));
    again.read({db.file("phone.vcf")});
    ASSERT_EQ(again.cardCount(), 3);
    // 李四's phone UID no longer finds card 3, because that card's name is now 赵六.
    EXPECT_EQ(again.card(2).match, PlannedCard::Match::None);
    EXPECT_EQ(again.apply(VCardImport::Matches::Update).added, 1);
    // 赵六 keeps his place and name, and 李四 came in again as a new card.
    EXPECT_EQ(db.cards().value(2).name, QStringLiteral("赵六"));
}
