/*
 * Checks that the in-memory copy of card text (dm.cardText) and the quick search built on it
 * (CardSearch) answer as the engine's LIKE does. The fixture fills NameCard with awkward text;
 * tests then write through every path the program has and compare copy and engine with
 * expectCopyMatchesEngine, copySearch and engineSearch. Other tests drive the copy through its
 * states, reading (isReading, waitForReading), rebuilt, stopped and holding changes, and show when
 * CardSearch answers from the copy (fromCopy) and when from the engine, which superseded searches
 * send nothing and when a search is run again. LikePattern is checked against the engine directly,
 * including patterns the engine refuses.
 */
#include "CardSearch.h"
#include "CardTextCheck.h"
#include "DatabaseRows.h"
#include "DbError.h"
#include "EngineHandle.h"
#include "LikePattern.h"
#include "SqlDataset.h"
#include "StatementLog.h"
#include "TDM.h"
#include "TempDir.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace zanvoro;
using namespace zanvoro::test;

namespace {

// Cards whose names and companies hold every kind of text the quick search meets, written with
// bound values so that quotes, a NUL and characters outside the basic plane arrive as they are.
class CardTextCopyTest : public ::testing::Test {
protected:
    // The cards cover Chinese text, mixed case, null and empty values, quotes, LIKE wildcards as
    // literal text, characters outside the basic plane, an accented Latin letter, an embedded NUL,
    // blob values and a card number near the top of the 32-bit range.
    void SetUp() override {
        dm.DataModuleCreate();
        const QVariant null;
        addCard(1, QStringLiteral("王小明"), QStringLiteral("北京王氏有限公司"));
        addCard(2, QStringLiteral("王五"), QStringLiteral("Acme Ltd."));
        addCard(3, QStringLiteral("Ann"), QStringLiteral("ANNEX Co"));
        addCard(4, QStringLiteral("aNNa"), null);
        addCard(5, null, QStringLiteral("无"));
        addCard(6, QString(""), QString(""));
        addCard(7, QStringLiteral("O'Brien"), QStringLiteral("Quote's \"best\""));
        addCard(8, QStringLiteral("100%_sure"), QStringLiteral("100% Co"));
        addCard(9, QStringLiteral("𠀀明"), QStringLiteral("😀x公司"));
        addCard(10, QStringLiteral("Ärger"), QStringLiteral("äpfel"));
        addCard(11, QString(QStringLiteral("ab") + QChar(0) + QStringLiteral("zz")), QStringLiteral("x"));
        addCard(12, QStringLiteral("小王"), QStringLiteral("王小二有限公司"));
        // Written as SQL hex literals rather than bound text, so card 13's columns hold blobs; the
        // copy must treat them as the engine does.
        dm.conn.exec(
            QStringLiteral("insert into NameCard (ID, Name, Company) values (13, X'E78E8B', X'41')"));
        // 2147483000 lies just below 2147483647, the largest 32-bit signed value; a later write
        // deletes this highest card and gives its number again.
        addCard(2147483000, QStringLiteral("A_n"), QStringLiteral("Ltd"));
    }

    // Writes one card by name-to-value pairs through DatabaseRows::addCard on the program's
    // connection, the same connection the copy must follow.
    void addCard(qint64 id, const QVariant& name, const QVariant& company) {
        DatabaseRows::addCard(dm.conn, {{QStringLiteral("ID"), id},
                                        {QStringLiteral("Name"), name},
                                        {QStringLiteral("Company"), company}});
    }

    TempDir dir;
    TDM dm{dir.path()};
};

// Where most rows hold the searched text, rows are tested whole, sixteen places at a time: the
// text at every place across and beyond those windows, in long rows, cut by a row's end, and in
// the last rows of the buffer.
TEST_F(CardTextCopyTest, AnswersAsTheEngineWhereMostCardsMatch) {
    // The filler is 46 characters, so every prefix taken by the offsets below and the 20-character
    // tail come from it.
    const QString filler = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789abcdefghij");
    qint64 id = 100;
    // For 12 offsets and 3 tails (none, one letter, 20 letters) two cards are added, 72 in all:
    // one with the searched text after the filler, one where the company ends with 有限公, a
    // character short of a match; offsets 15, 16, 17 and 31, 32, 33 straddle the sixteen-place
    // windows.
    for (int at : {0, 1, 7, 8, 14, 15, 16, 17, 31, 32, 33, 40})
        for (const QString& tail : {QString(), QStringLiteral("x"), filler.left(20)}) {
            addCard(id++, QString(QStringLiteral("王") + filler.left(at) + tail),
                    QString(filler.left(at) + QStringLiteral("有限公司") + tail));
            addCard(id++, QString(filler.left(at) + QStringLiteral("王")),
                    QString(QStringLiteral("有限公") + filler.left(at)));
        }
    // Repeated and overlapping runs, and a card whose text is exactly the pattern.
    addCard(id++, QStringLiteral("王王"), QStringLiteral("司北京有限公司有限公司"));
    addCard(id++, QStringLiteral("王"), QStringLiteral("有限公司"));
    expectCopyMatchesEngine(dm);
    EXPECT_EQ(copySearch(dm, QStringLiteral("Company"), QStringLiteral("有限公司")),
              engineSearch(dm, QStringLiteral("Company"), QStringLiteral("有限公司")));
    // 40 = 36 matching companies from the loop (one per offset and tail) plus cards 1 and 12 from
    // the fixture and the two cards just added.
    EXPECT_EQ(engineSearch(dm, QStringLiteral("Company"), QStringLiteral("有限公司")).size(), 40u);
}

// Every kind of write on the program's connection, whoever makes it, reaches the copy by itself.
TEST_F(CardTextCopyTest, AnswersAsTheEngineAfterEveryWrite) {
    // The copy must first agree with the fixture before any write.
    expectCopyMatchesEngine(dm);

    SqlDataset list(dm.conn);
    list.setSql(QStringLiteral("select * from NameCard order by ID"));
    list.open();
    // Moves the list to a row, edits one field and posts, as a window editing a card does.
    const auto setField = [&list](int row, const QString& field, const QVariant& value) {
        list.moveTo(row);
        list.edit();
        list.setFieldValue(list.fieldIndex(field), value);
        list.post();
    };
    const auto exec = [this](const char* sql) { dm.conn.exec(QString::fromUtf8(sql)); };

    // Writes run in order, each on the state the earlier ones left, and the copy is compared after
    // each; SCOPED_TRACE names the write where they first disagree.
    const std::vector<std::pair<const char*, std::function<void()>>> writes{
        {"a new card", [&] { addCard(14, QStringLiteral("王小丫"), QStringLiteral("ann's 有限公司")); }},
        {"an edit to another name", [&] { setField(0, QStringLiteral("Name"), QStringLiteral("李明")); }},
        {"an edit to no name", [&] { setField(1, QStringLiteral("Name"), QVariant()); }},
        {"an edit of a card with no value",
         [&] { setField(4, QStringLiteral("Name"), QStringLiteral("ANN 王")); }},
        {"a card appended through the list",
         [&] {
             list.append();
             list.setFieldValue(list.fieldIndex(QStringLiteral("ID")), 20);
             list.setFieldValue(list.fieldIndex(QStringLiteral("Name")), QStringLiteral("𠀀王"));
             list.post();
         }},
        {"a deletion",
         [&] {
             list.moveTo(2);
             list.remove();
         }},
        {"the highest card deleted and its number given again",
         [&] {
             // Refreshing first makes the list's last row the highest stored number, 2147483000;
             // deleting it and adding the same number again checks a key reused after deletion.
             list.refresh();
             list.last();
             list.remove();
             addCard(2147483000, QStringLiteral("aNn"), QStringLiteral("小王"));
         }},
        {"a card's number changed", [&] { exec("update NameCard set ID = 40 where ID = 12"); }},
        {"a card replaced by number",
         [&] { exec("insert or replace into NameCard (ID, Name) values (3, 'ann')"); }},
        {"a card renumbered over another",
         [&] { exec("update or replace NameCard set ID = 5 where ID = 10"); }},
        {"cards written in a transaction",
         [&] {
             // Both writes commit together, and the copy must show both afterwards.
             dm.conn.transaction([&] {
                 exec("update NameCard set Company = '有限公司' where ID < 5");
                 addCard(50, QStringLiteral("王"), QStringLiteral("ann"));
             });
         }},
        {"a transaction rolled back",
         [&] {
             // The throw rolls back the delete and the insert and comes out as DbError; the copy
             // must still hold card 50 and never card 51.
             EXPECT_THROW(dm.conn.transaction([&] {
                 exec("delete from NameCard where ID = 50");
                 addCard(51, QStringLiteral("王"), QStringLiteral("ann"));
                 throw DbError(QStringLiteral("stopped"));
             }),
                          DbError);
         }},
        {"a write on the engine's own handle",
         [&] {
             // Writes through the raw engine handle, past DbConnection, and this too must reach
             // the copy.
             ASSERT_EQ(sqlite3_exec(engineHandle(dm.conn.database()),
                                    "update NameCard set Name = 'O''Brien' where ID = 50", nullptr, nullptr,
                                    nullptr),
                       SQLITE_OK);
         }},
        {"a card deleted behind the list", [&] { exec("delete from NameCard where ID = 9"); }},
        {"every card deleted (initialisation)", [&] { exec("delete from NameCard"); }},
        {"cards imported wholesale (upgrade)",
         [&] {
             // Numbers 7 and 3 are given again right after every card was deleted.
             addCard(7, QStringLiteral("王ann"), QStringLiteral("100%"));
             addCard(3, QStringLiteral("_"), QStringLiteral("'"));
         }},
    };
    for (const auto& [what, write] : writes) {
        SCOPED_TRACE(what);
        write();
        expectCopyMatchesEngine(dm);
    }
}

TEST_F(CardTextCopyTest, CardsWrittenWhileTheCopyIsReadAreNotLost) {
    // Waits for the first reading to end; rebuild starts another, so the two writes below land
    // while the copy is being read.
    dm.cardText.waitForReading();
    dm.cardText.rebuild(); // reading again
    addCard(30, QStringLiteral("王后写"), QStringLiteral("晚到有限公司"));
    dm.conn.exec(QStringLiteral("update NameCard set Name = 'ANN' where ID = 1"));
    expectCopyMatchesEngine(dm);
}

// Cards written a few at a time add up: past the limit the copy is read again, and the copy with
// the changes answers meanwhile.
TEST_F(CardTextCopyTest, ManyChangesReadTheCopyAgainAndKeepAnswering) {
    dm.cardText.waitForReading();
    // One more than half the limit, so each commit stays under kMaxChangedCards while the two
    // together exceed it: a limit of 1000 gives steps of 501 and 1002 changed cards.
    const qint64 step = CardTextCopy::kMaxChangedCards / 2 + 1;
    // The second batch starts at 100 + step, so the numbers never overlap; before each commit no
    // reading is under way, showing the first batch alone started none.
    for (const qint64 first : {qint64(100), 100 + step}) {
        EXPECT_FALSE(dm.cardText.isReading());
        // A recursive query inserts numbers first through last in one statement, each named 'n'
        // followed by its number.
        dm.conn.exec(
            QStringLiteral("with recursive Keys(K) as (select :first union all select K + 1 from Keys "
                           "where K < :last) insert into NameCard (ID, Name) select K, 'n' || K from Keys"),
            {{QStringLiteral("first"), first}, {QStringLiteral("last"), first + step - 1}});
    }
    // After the second batch a snapshot still exists while the fresh reading runs, so the copy
    // keeps answering.
    EXPECT_TRUE(dm.cardText.snapshot());
    EXPECT_TRUE(dm.cardText.isReading());
    expectCopyMatchesEngine(dm);
    // The snapshot in use after the comparison carries no changed cards, so it is a fresh reading
    // rather than the old copy with changes.
    EXPECT_EQ(dm.cardText.snapshot()->changedCount(), 0u);
}

// More cards than the limit in one commit: the copy is read anew.
TEST_F(CardTextCopyTest, AHugeChangeReadsTheCopyAnew) {
    dm.cardText.waitForReading();
    // K runs from 100 while K <= 100 + limit, inserting 100 through 101 + limit: limit + 2 cards
    // in one commit, past the limit.
    dm.conn.exec(QStringLiteral(
                     "with recursive Keys(K) as (select 100 union all select K + 1 from Keys "
                     "where K <= 100 + :limit) insert into NameCard (ID, Name) select K, 'n' || K from Keys"),
                 {{QStringLiteral("limit"), static_cast<qint64>(CardTextCopy::kMaxChangedCards)}});
    EXPECT_FALSE(dm.cardText.snapshot()); // the engine answers meanwhile
    EXPECT_TRUE(dm.cardText.isReading());
    expectCopyMatchesEngine(dm);
    // Deleting every card while a reading is under way leaves it reading, and the answers must
    // still agree.
    dm.conn.exec(QStringLiteral("delete from NameCard"));
    EXPECT_TRUE(dm.cardText.isReading());
    expectCopyMatchesEngine(dm);
}

TEST(CardTextCopy, IsNotMadeWhenTheCardNumberIsNotTheRowKey) {
    TempDir dir;
    TDM dm(dir.path());
    dm.DataModuleCreate();
    dm.conn.exec(QStringLiteral("drop table NameCard"));
    // ID becomes a plain integer column rather than the row key, and the rows are stored as number
    // 2 then number 1, so storage order and number order disagree.
    dm.conn.exec(QStringLiteral("create table NameCard (ID integer, Name text, Company text)"));
    dm.conn.exec(QStringLiteral("insert into NameCard values (2, 'a', 'b'), (1, 'a', 'b')"));
    dm.cardText.rebuild();
    dm.cardText.waitForReading();
    // With no usable row key no snapshot is made, so the search below must come from the engine.
    EXPECT_FALSE(dm.cardText.snapshot());
    CardSearch search(dm.cardText, dm.conn);
    QSignalSpy finished(&search, &CardSearch::finished);
    search.start(QStringLiteral("Name"), QStringLiteral("%a%"));
    ASSERT_TRUE(finished.wait(5000));
    const auto result = *finished.first().first().value<CardSearch::Answer>();
    EXPECT_FALSE(result.fromCopy);
    EXPECT_EQ(result.keys, (std::vector<qint64>{2, 1})); // the row keys, in number order
}

// Patterns with and without "%" at their ends and between runs, against texts where a run
// repeats, overlaps the other end or is the whole text: the matcher agrees with the engine.
TEST(LikePattern, MatchesAsTheEngineDoes) {
    // Patterns: empty, exact, open at one end, open between runs, repeated and overlapping runs,
    // "_" in several places, Chinese text and a character outside the basic plane after an
    // upper-case letter.
    const QStringList patterns{QStringLiteral(""),      QStringLiteral("abc"),   QStringLiteral("a%"),
                               QStringLiteral("%c"),    QStringLiteral("a%c"),   QStringLiteral("a%a"),
                               QStringLiteral("%b%b%"), QStringLiteral("ab%bc"), QStringLiteral("%ab%ab"),
                               QStringLiteral("a_c"),   QStringLiteral("_%b"),   QStringLiteral("%有%司%"),
                               QStringLiteral("A%𠀀%")};
    const QStringList texts{QStringLiteral(""),     QStringLiteral("a"),        QStringLiteral("abc"),
                            QStringLiteral("ABC"),  QStringLiteral("abbc"),     QStringLiteral("aba"),
                            QStringLiteral("abab"), QStringLiteral("bcab"),     QStringLiteral("ab𠀀c"),
                            QStringLiteral("a𠀀"),  QStringLiteral("有限公司"), QStringLiteral("司有")};
    TempDir dir;
    TDM dm(dir.path());
    dm.DataModuleCreate();
    for (const QString& pattern : patterns)
        for (const QString& text : texts) {
            // Each pair goes to the engine with bound values and is compared with LikePattern
            // matching the folded text; a mismatch message quotes both.
            QSqlQuery query = dm.conn.run(QStringLiteral("select :t like :p"),
                                          {{QStringLiteral("t"), text}, {QStringLiteral("p"), pattern}});
            ASSERT_TRUE(query.next());
            EXPECT_EQ(LikePattern(pattern).matches(LikePattern::foldText(text)), query.value(0).toBool())
                << "'" << text.toStdString() << "' like '" << pattern.toStdString() << "'";
        }
}

TEST(LikePattern, PatternsTheEngineRefusesOrCannotReadAreLeftToIt) {
    TempDir dir;
    TDM dm(dir.path());
    dm.DataModuleCreate();
    dm.conn.exec(QStringLiteral("insert into NameCard (ID, Name) values (1, 'a')")); // a row to match
    // True when the engine runs the LIKE statement without throwing DbError.
    const auto engineAccepts = [&dm](const QString& pattern) {
        try {
            dm.conn.run(QStringLiteral("select count(*) from NameCard where Name like :p"),
                        {{QStringLiteral("p"), pattern}});
            return true;
        } catch (const DbError&) {
            return false;
        }
    };
    const QString longest =
        QStringLiteral("%") + QString(16666, QChar(0x738B)) + QStringLiteral("%"); // 50000 bytes
    // One more ASCII byte makes 50001 bytes, one past what the engine accepts; LikePattern refuses
    // it too, so the copy never answers a pattern the engine would reject.
    const QString tooLong = longest + QStringLiteral("a");
    EXPECT_TRUE(engineAccepts(longest));
    EXPECT_TRUE(LikePattern(longest).isUsable());
    EXPECT_FALSE(engineAccepts(tooLong));
    EXPECT_FALSE(LikePattern(tooLong).isUsable());
    // A lone high surrogate has no UTF-8 form, so LikePattern declines the pattern and leaves it
    // to the engine.
    EXPECT_FALSE(LikePattern(QStringLiteral("%a") + QChar(0xD800) + QStringLiteral("%")).isUsable());
}

TEST_F(CardTextCopyTest, OnlyTheLastOfQuickSearchesIsAnswered) {
    dm.cardText.waitForReading();
    CardSearch search(dm.cardText, dm.conn);
    QSignalSpy finished(&search, &CardSearch::finished);
    for (const QString& text : {QStringLiteral("王"), QStringLiteral("王小"), QStringLiteral("王小明")})
        search.start(QStringLiteral("Name"), u'%' + text + u'%');
    EXPECT_TRUE(search.isBusy());
    ASSERT_TRUE(finished.wait(5000));
    // Waiting a further 200 ms for a second signal shows the superseded searches send nothing
    // late.
    EXPECT_FALSE(finished.wait(200));
    ASSERT_EQ(finished.size(), 1);
    const auto result = *finished.first().first().value<CardSearch::Answer>();
    EXPECT_EQ(result.pattern, QStringLiteral("%王小明%"));
    EXPECT_TRUE(result.fromCopy);
    // Only card 1 holds 王小明 in its name.
    EXPECT_EQ(result.keys, std::vector<qint64>{1});
    EXPECT_FALSE(search.isBusy());
}

TEST_F(CardTextCopyTest, AQuickSearchWhoseCardsChangedMeanwhileIsRunAgain) {
    dm.cardText.waitForReading();
    CardSearch search(dm.cardText, dm.conn);
    QSignalSpy finished(&search, &CardSearch::finished);
    search.start(QStringLiteral("Company"), QStringLiteral("%有限%"));
    // The update lands after the search started but before its answer arrives; the search is run
    // again, so card 1 drops out and only card 12 remains.
    dm.conn.exec(QStringLiteral("update NameCard set Company = 'gone' where ID = 1")); // before the answer
    ASSERT_TRUE(finished.wait(5000));
    const auto result = *finished.first().first().value<CardSearch::Answer>();
    EXPECT_TRUE(result.fromCopy);
    EXPECT_EQ(result.keys, std::vector<qint64>{12});
}

TEST_F(CardTextCopyTest, AQuickSearchWhoseCopyIsGoneIsLeftToTheEngine) {
    dm.cardText.waitForReading();
    CardSearch search(dm.cardText, dm.conn);
    QSignalSpy finished(&search, &CardSearch::finished);
    search.start(QStringLiteral("Company"), QStringLiteral("%有限%"));
    // Rebuilding drops the copy the search started from, and stopping leaves no new one, so the
    // engine answers with cards 1 and 12.
    dm.cardText.rebuild();
    dm.cardText.stop(); // the copy stays unread
    ASSERT_TRUE(finished.wait(5000));
    const auto result = *finished.first().first().value<CardSearch::Answer>();
    EXPECT_FALSE(result.fromCopy);
    EXPECT_EQ(result.keys, (std::vector<qint64>{1, 12}));
}

// Until the copy is read, the engine answers on a connection of the search's own: the same cards
// in the same order as the list's statement, and nothing runs on the program's connection.
TEST_F(CardTextCopyTest, BeforeTheCopyIsReadTheEngineAnswersOnAConnectionOfItsOwn) {
    // With the copy stopped no snapshot exists, so every search here goes to the engine.
    dm.cardText.stop();
    ASSERT_FALSE(dm.cardText.snapshot());
    CardSearch search(dm.cardText, dm.conn);
    QSignalSpy finished(&search, &CardSearch::finished);
    for (const QString& column : CardTextTable::columns())
        for (const QString& text : searchTexts()) {
            SCOPED_TRACE(column.toStdString() + " like '%" + text.toStdString() + "%'");
            finished.clear();
            {
                // StatementLog records what runs on dm.conn while in scope; no statement holding
                // "like" may appear, showing the search used a connection of its own.
                const StatementLog onConn(dm.conn);
                search.start(column, u'%' + text + u'%');
                ASSERT_TRUE(finished.wait(5000));
                EXPECT_EQ(onConn.holding(QStringLiteral("like")), QStringList());
            }
            const auto result = *finished.first().first().value<CardSearch::Answer>();
            EXPECT_FALSE(result.fromCopy);
            EXPECT_EQ(result.error, QString());
            EXPECT_EQ(result.keys, engineSearch(dm, column, text));
        }
}

// A pattern the engine refuses is refused with the engine's own words, and a newer search
// supersedes an engine search still running.
TEST_F(CardTextCopyTest, TheEnginesSearchIsSupersededAndItsRefusalIsPassedOn) {
    dm.cardText.stop();
    CardSearch search(dm.cardText, dm.conn);
    QSignalSpy finished(&search, &CardSearch::finished);
    // 16667 three-byte characters plus two '%' make 50003 bytes, past the 50000 the engine
    // accepts; its refusal comes back as error with no keys.
    const QString tooLong = QStringLiteral("%") + QString(16667, QChar(0x738B)) + QStringLiteral("%");
    search.start(QStringLiteral("Name"), tooLong);
    ASSERT_TRUE(finished.wait(5000));
    auto result = *finished.first().first().value<CardSearch::Answer>();
    EXPECT_EQ(result.error, QStringLiteral("LIKE or GLOB pattern too complex"));
    EXPECT_TRUE(result.keys.empty());

    finished.clear();
    for (const QString& text : {QStringLiteral("王"), QStringLiteral("王小"), QStringLiteral("Ann")})
        search.start(QStringLiteral("Name"), u'%' + text + u'%');
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_FALSE(finished.wait(200));
    ASSERT_EQ(finished.size(), 1);
    result = *finished.first().first().value<CardSearch::Answer>();
    EXPECT_EQ(result.pattern, QStringLiteral("%Ann%"));
    // Cards 3 (Ann) and 4 (aNNa) match %Ann% regardless of letter case.
    EXPECT_EQ(result.keys, (std::vector<qint64>{3, 4}));
    EXPECT_FALSE(search.isBusy());
}

// The engine reads the cards as they were before a write that is stored while it searches; the
// search is then run again, so its answer lists the cards as they are.
TEST_F(CardTextCopyTest, AnEngineSearchWhoseCardsChangedMeanwhileIsRunAgain) {
    dm.cardText.stop();
    CardSearch search(dm.cardText, dm.conn);
    QSignalSpy finished(&search, &CardSearch::finished);
    // The update stays uncommitted while the search starts on its own connection and the thread
    // sleeps 300 ms, so the search reads card 1 as stored; after the commit it runs again and only
    // card 12 remains.
    dm.conn.transaction([&] {
        dm.conn.exec(QStringLiteral("update NameCard set Company = 'gone' where ID = 1"));
        search.start(QStringLiteral("Company"), QStringLiteral("%有限%"));
        QThread::msleep(300); // the search reads what was stored before
    });
    ASSERT_TRUE(finished.wait(5000));
    const auto result = *finished.first().first().value<CardSearch::Answer>();
    EXPECT_EQ(result.keys, std::vector<qint64>{12});
}

// With pinyin typed, a card is found by its text or by the pinyin of it, in number order, and a
// card written since the copy was read is found by its pinyin at once.
TEST_F(CardTextCopyTest, PinyinFindsCardsByTheirTextOrItsReadings) {
    dm.cardText.waitForReading();
    CardSearch search(dm.cardText, dm.conn);
    QSignalSpy finished(&search, &CardSearch::finished);
    // Starts a search with the typed text both inside the LIKE pattern and as the pinyin argument,
    // waits for its answer and requires it to come from the copy.
    const auto keysFor = [&](const QString& column, const QString& typed) {
        finished.clear();
        search.start(column, u'%' + typed + u'%', typed);
        EXPECT_TRUE(finished.wait(5000));
        const auto result = *finished.first().first().value<CardSearch::Answer>();
        EXPECT_TRUE(result.fromCopy);
        return result.keys;
    };
    struct Case {
        QString column;
        QString typed;
        std::vector<qint64> keys;
    };
    // wxm matches initials of card 1 only; xw matches 小王 (card 12) but not 王小明; Wang matches every
    // card with 王 in its name regardless of case; ming matches cards 1 and 9; zzz matches nothing.
    const Case cases[] = {
        {QStringLiteral("Name"), QStringLiteral("wxm"), {1}},
        {QStringLiteral("Name"), QStringLiteral("xw"), {12}},
        {QStringLiteral("Name"), QStringLiteral("Wang"), {1, 2, 12}},
        {QStringLiteral("Name"), QStringLiteral("ann"), {3, 4}},
        {QStringLiteral("Name"), QStringLiteral("ming"), {1, 9}},
        {QStringLiteral("Company"), QStringLiteral("bjws"), {1}},
        {QStringLiteral("Company"), QStringLiteral("acme"), {2}},
        {QStringLiteral("Company"), QStringLiteral("wxeyx"), {12}},
        {QStringLiteral("Company"), QStringLiteral("zzz"), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keysFor(c.column, c.typed), c.keys)
            << c.column.toStdString() << " " << c.typed.toStdString();

    // A card added after the reading and a renamed card are found by their new readings at once,
    // and card 1's old initials no longer match.
    addCard(20, QStringLiteral("吕布"), QStringLiteral("三国"));
    dm.conn.exec(QStringLiteral("update NameCard set Name = '张三' where ID = 1"));
    EXPECT_EQ(keysFor(QStringLiteral("Name"), QStringLiteral("lvb")), std::vector<qint64>{20});
    EXPECT_EQ(keysFor(QStringLiteral("Name"), QStringLiteral("wxm")), std::vector<qint64>{});
    EXPECT_EQ(keysFor(QStringLiteral("Name"), QStringLiteral("zs")), std::vector<qint64>{1});
}

// The engine cannot read pinyin: a pinyin search started while the copy is being read waits for
// it; where no copy is to come, the engine answers the text alone.
TEST_F(CardTextCopyTest, PinyinWaitsForTheCopyOrIsLeftOut) {
    dm.cardText.waitForReading();
    CardSearch search(dm.cardText, dm.conn);
    QSignalSpy finished(&search, &CardSearch::finished);
    // Rebuilding starts a reading; the pinyin search waits for it and then answers from the copy.
    dm.cardText.rebuild();
    ASSERT_TRUE(dm.cardText.isReading());
    search.start(QStringLiteral("Name"), QStringLiteral("%wxm%"), QStringLiteral("wxm"));
    EXPECT_TRUE(search.isBusy());
    ASSERT_TRUE(finished.wait(5000));
    auto result = *finished.first().first().value<CardSearch::Answer>();
    EXPECT_TRUE(result.fromCopy);
    EXPECT_EQ(result.keys, std::vector<qint64>{1});

    finished.clear();
    dm.cardText.rebuild();
    search.start(QStringLiteral("Name"), QStringLiteral("%ann%"), QStringLiteral("ann"));
    // Stopping after the rebuild leaves no copy to come, so the engine answers the text pattern
    // %ann% alone, cards 3 and 4.
    dm.cardText.stop(); // the copy stays unread
    ASSERT_TRUE(finished.wait(5000));
    result = *finished.first().first().value<CardSearch::Answer>();
    EXPECT_FALSE(result.fromCopy);
    EXPECT_EQ(result.keys, (std::vector<qint64>{3, 4}));
}

} // namespace
