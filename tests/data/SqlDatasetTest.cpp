/*
 * Tests the dataset class over a card database made by the data module. It covers moving through
 * rows, strict field reads, bound parameters, editing, appending and deleting, refreshing,
 * master-detail links, and long results read in blocks or finished on a worker thread. It also
 * covers statements that return no editable rows. Each test starts with the cards open in ID
 * order, and names() reads a fresh query's Name column to show what actually reached the database.
 */
#include "SqlDataset.h"
#include "DbError.h"
#include "TDM.h"
#include "TempDir.h"

#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>

using namespace zanvoro;
using zanvoro::test::TempDir;

namespace {

// A card database with cards 1 (Ann), 2 (Bob, no company), 5 (Cy), and notes for cards 1 and 5.
class SqlDatasetTest : public ::testing::Test {
protected:
    // The module is created first so its tables exist before the rows go in; cards is opened last,
    // so it sees all three rows.
    void SetUp() override {
        dm.DataModuleCreate();
        dm.conn.exec(
            QStringLiteral("insert into NameCard (ID, Name, Company, Class) values (1, 'Ann', 'Acme', 3)"));
        dm.conn.exec(
            QStringLiteral("insert into NameCard (ID, Name, Company, Class) values (2, 'Bob', null, 0)"));
        dm.conn.exec(
            QStringLiteral("insert into NameCard (ID, Name, Company, Class) values (5, 'Cy', 'Q''s', 3)"));
        dm.conn.exec(
            QStringLiteral("insert into NoteCard values (1, '2026-01-02 00:00:00', 'first of Ann')"));
        dm.conn.exec(QStringLiteral("insert into NoteCard values (5, '2026-01-03 00:00:00', 'of Cy')"));
        dm.conn.exec(
            QStringLiteral("insert into NoteCard values (1, '2026-01-04 00:00:00', 'second of Ann')"));
        cards.setSql(QStringLiteral("select * from NameCard order by ID"));
        cards.open();
    }

    // Each call uses a new dataset that reads the database itself, not the rows cards holds, so it
    // shows what edits actually stored.
    QStringList names(const QString& sql, const QVariantMap& params = {}) {
        SqlDataset query(dm.conn);
        query.setSql(sql);
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            query.setParam(it.key(), it.value());
        query.open();
        QStringList result;
        for (query.first(); !query.eof(); query.next())
            result.append(query.fieldByName(QStringLiteral("Name")).asString());
        return result;
    }

    TempDir dir;
    TDM dm{dir.path()};
    // Declared after dm, so it is built on an existing connection and destroyed before it.
    SqlDataset cards{dm.conn};
};

} // namespace

// recNo counts from 1 and bof holds on the first row after open. last sets eof, and a next past
// the end leaves recNo at 3. Three priors from row 3 go past the first row and stay there, with
// bof set.
TEST_F(SqlDatasetTest, WalksTheRowsInStatementOrder) {
    EXPECT_EQ(cards.recordCount(), 3);
    EXPECT_TRUE(cards.bof());
    EXPECT_EQ(cards.recNo(), 1);
    cards.next();
    EXPECT_EQ(cards.fieldByName(QStringLiteral("name")).asString(), QStringLiteral("Bob"));
    EXPECT_EQ(cards.recNo(), 2);
    cards.last();
    EXPECT_TRUE(cards.eof());
    EXPECT_EQ(cards.fieldByName(QStringLiteral("ID")).asInteger(), 5);
    cards.next();
    EXPECT_EQ(cards.recNo(), 3);
    cards.prior();
    cards.prior();
    cards.prior();
    EXPECT_TRUE(cards.bof());
    EXPECT_EQ(cards.recNo(), 1);
    EXPECT_EQ(names(QStringLiteral("select * from NameCard order by ID DESC")),
              QStringList({QStringLiteral("Cy"), QStringLiteral("Bob"), QStringLiteral("Ann")}));
}

TEST_F(SqlDatasetTest, ReadsAreStrict) {
    // moveTo takes a zero-based index, so 1 is Bob, whose Company is null. Reading a null as text
    // throws ConversionError rather than giving an empty string; an unknown field throws DbError.
    cards.moveTo(1);
    EXPECT_TRUE(cards.fieldByName(QStringLiteral("Company")).isNull());
    EXPECT_THROW(cards.fieldByName(QStringLiteral("Company")).asString(), ConversionError);
    EXPECT_THROW(cards.fieldByName(QStringLiteral("Nope")), DbError);

    SqlDataset none(dm.conn);
    none.setSql(QStringLiteral("select * from NameCard where ID = 99"));
    none.open();
    // An empty result is at eof at once, and reading a field when there is no row throws
    // ConversionError too.
    EXPECT_TRUE(none.isEmpty());
    EXPECT_TRUE(none.eof());
    EXPECT_THROW(none.fieldByName(QStringLiteral("Name")).asString(), ConversionError);
}

TEST_F(SqlDatasetTest, TypedValuesAreBoundSoQuotesAreLiteralAndWildcardsStay) {
    const QString like = QStringLiteral("select * from NameCard where Company Like :text Order By ID");
    // Because the value is bound, the quote inside needs no doubling. "%c_e%" matches Acme (c, any
    // one character, e). "%%" matches every non-null company, so Bob is left out.
    EXPECT_EQ(names(like, {{QStringLiteral("text"), QStringLiteral("%'%")}}),
              QStringList{QStringLiteral("Cy")});
    EXPECT_EQ(names(like, {{QStringLiteral("text"), QStringLiteral("%c_e%")}}),
              QStringList{QStringLiteral("Ann")});
    EXPECT_EQ(names(like, {{QStringLiteral("text"), QStringLiteral("%%")}}),
              QStringList({QStringLiteral("Ann"), QStringLiteral("Cy")}));
}

TEST_F(SqlDatasetTest, EditPostStoresAndCancelDrops) {
    cards.edit();
    cards.fieldByName(QStringLiteral("Name")).setValue(QStringLiteral("Anne"));
    EXPECT_EQ(cards.fieldByName(QStringLiteral("Name")).asString(), QStringLiteral("Anne"));
    // cancel restores the value from before edit, while post stores it and returns to Browse.
    cards.cancel();
    EXPECT_EQ(cards.fieldByName(QStringLiteral("Name")).asString(), QStringLiteral("Ann"));

    cards.edit();
    cards.fieldByName(QStringLiteral("Name")).setValue(QStringLiteral("Anne"));
    cards.post();
    EXPECT_EQ(cards.state(), SqlDataset::State::Browse);
    EXPECT_EQ(names(QStringLiteral("select * from NameCard where ID = 1")),
              QStringList{QStringLiteral("Anne")});

    // Setting a field outside edit or append throws DbError.
    EXPECT_THROW(cards.fieldByName(QStringLiteral("Name")).setValue(QStringLiteral("x")), DbError);
}

TEST_F(SqlDatasetTest, MovingAwayStoresAChangedRowAndDropsAnUntouchedAppend) {
    cards.edit();
    cards.fieldByName(QStringLiteral("Company")).setValue(QStringLiteral("Acme Ltd"));
    // Moving with an edit pending posts it, so the state is Browse after next and the new company
    // is stored.
    cards.next();
    EXPECT_EQ(cards.state(), SqlDataset::State::Browse);
    cards.first();
    EXPECT_EQ(cards.fieldByName(QStringLiteral("Company")).asString(), QStringLiteral("Acme Ltd"));

    cards.append();
    // An append that got no values sits at recNo -1; moving away drops it, so neither the dataset
    // nor the table gains a row.
    EXPECT_EQ(cards.recNo(), -1);
    cards.first();
    EXPECT_EQ(cards.recordCount(), 3);
    EXPECT_EQ(names(QStringLiteral("select * from NameCard")).size(), 3);
}

TEST_F(SqlDatasetTest, AppendPostInsertsAndDeleteRemovesMovingToTheNeighbour) {
    cards.append();
    cards.fieldByName(QStringLiteral("ID")).setValue(9);
    cards.fieldByName(QStringLiteral("Name")).setValue(QStringLiteral("Dee"));
    cards.post();
    EXPECT_EQ(cards.recordCount(), 4);
    // ID 9 is the fourth row in ID order, and the posted row stays current.
    EXPECT_EQ(cards.recNo(), 4);
    EXPECT_EQ(cards.fieldByName(QStringLiteral("Name")).asString(), QStringLiteral("Dee"));

    cards.moveTo(1);
    // Removing Bob, at zero-based index 1, makes the next row, Cy, current.
    cards.remove();
    EXPECT_EQ(cards.recordCount(), 3);
    EXPECT_EQ(cards.fieldByName(QStringLiteral("Name")).asString(), QStringLiteral("Cy"));
    EXPECT_EQ(names(QStringLiteral("select * from NameCard order by ID")),
              QStringList({QStringLiteral("Ann"), QStringLiteral("Cy"), QStringLiteral("Dee")}));
}

TEST_F(SqlDatasetTest, DeletingFromAnEmptyResultIsAnError) {
    SqlDataset none(dm.conn);
    none.setSql(QStringLiteral("select * from NoteCard where Card_ID = 2"));
    none.open();
    try {
        // remove and edit on an empty result both throw DbError, and remove's error carries this
        // message.
        none.remove();
        FAIL() << "no error";
    } catch (const DbError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Cannot perform this operation on an empty dataset"));
    }
    EXPECT_THROW(none.edit(), DbError);
}

TEST_F(SqlDatasetTest, RefreshRunsTheStatementAgainAndKeepsTheCurrentRowOnItsKey) {
    cards.moveTo(1); // Bob, ID 2
    dm.conn.exec(QStringLiteral("insert into NameCard (ID, Name) values (-4, 'Early')"));
    // refresh keeps the current row by its key. -4 sorts first, so Bob moves from recNo 2 to 3.
    cards.refresh();
    EXPECT_EQ(cards.recordCount(), 4);
    EXPECT_EQ(cards.recNo(), 3);
    EXPECT_EQ(cards.fieldByName(QStringLiteral("Name")).asString(), QStringLiteral("Bob"));

    dm.conn.exec(QStringLiteral("delete from NameCard where ID = 2"));
    // When Bob's key is gone, the position stays at 3, which is now Cy (rows -4, 1, 5).
    cards.refresh();
    EXPECT_EQ(cards.recNo(), 3);
    EXPECT_EQ(cards.fieldByName(QStringLiteral("Name")).asString(), QStringLiteral("Cy"));
}

TEST_F(SqlDatasetTest, EngineFailuresCarryTheEnginesText) {
    SqlDataset bad(dm.conn);
    // The quote in O'Brien ends the string early. The engine's syntax-error text reaches DbError's
    // message, and the dataset is left closed.
    bad.setSql(QStringLiteral("select * from NameCard where Name Like '%O'Brien%' Order By ID"));
    try {
        bad.open();
        FAIL() << "no error";
    } catch (const DbError& error) {
        EXPECT_TRUE(error.message().contains(QLatin1String("syntax error"))) << error.message().toStdString();
    }
    EXPECT_FALSE(bad.isActive());
}

TEST_F(SqlDatasetTest, ADetailFollowsItsMasterAndFillsTheLinkOfAppendedRows) {
    SqlDataset notes(dm.conn);
    notes.setTable(QStringLiteral("NoteCard"));
    // notes shows only the rows whose Card_ID equals the current card's ID, and it is reread as
    // the master moves.
    notes.setMasterLink(&cards, QStringLiteral("ID"), QStringLiteral("Card_ID"));
    notes.open();
    EXPECT_EQ(notes.recordCount(), 2);
    EXPECT_EQ(notes.fieldByName(QStringLiteral("Note_Txt")).asString(), QStringLiteral("first of Ann"));

    cards.next(); // Bob has no notes
    EXPECT_TRUE(notes.isEmpty());
    // A note appended while Bob is current gets Card_ID 2 without it being set, and moving the
    // master posts it.
    notes.append();
    notes.fieldByName(QStringLiteral("Note_Txt")).setValue(QStringLiteral("met Bob"));
    cards.next(); // moving the master stores the pending note
    EXPECT_EQ(notes.recordCount(), 1);
    EXPECT_EQ(notes.fieldByName(QStringLiteral("Note_Txt")).asString(), QStringLiteral("of Cy"));
    cards.prior();
    ASSERT_EQ(notes.recordCount(), 1);
    EXPECT_EQ(notes.fieldByName(QStringLiteral("Card_ID")).asInteger(), 2);
    EXPECT_EQ(notes.fieldByName(QStringLiteral("Note_Txt")).asString(), QStringLiteral("met Bob"));
}

TEST_F(SqlDatasetTest, ALongResultIsReadABlockAtATime) {
    // IDs 10 to 20009 are 20000 rows; with IDs 1, 2 and 5 that makes 20003.
    dm.conn.exec(
        QStringLiteral("with recursive n(i) as (select 10 union all select i + 1 from n where i < 20009)"
                       " insert into NameCard (ID, Name) select i, 'card ' || i from n"));
    cards.refresh();
    EXPECT_EQ(cards.recordCount(), 20003);
    // value takes a zero-based row, so row 20002 is ID 20009 and row 3 is ID 10. Reaching them
    // means reading far past the first block.
    EXPECT_EQ(cards.value(20002, cards.fieldIndex(QStringLiteral("Name"))).toString(),
              QStringLiteral("card 20009"));
    EXPECT_EQ(cards.value(3, cards.fieldIndex(QStringLiteral("Name"))).toString(), QStringLiteral("card 10"));
    cards.moveTo(12345);
    // Row 12345 is the 12343rd of the inserted IDs, which start at 10 after three earlier rows,
    // giving ID 12345 - 3 + 10 = 12352.
    EXPECT_EQ(cards.fieldByName(QStringLiteral("ID")).asInteger(), 12345 - 3 + 10);
}

// A long list opens with the keys of its first rows and reads the rest on a worker thread;
// whatever asks for more than the first rows waits for them, so the list is always the whole
// result, in the statement's order.
TEST_F(SqlDatasetTest, ALongListOpensWithItsFirstRowsAndIsWholeWheneverAskedFor) {
    // IDs 10 to 306 get Class ID % 2. With :odd = 1, the rows of Class 0 stay: the 149 even IDs,
    // listed from 306 down.
    dm.conn.exec(
        QStringLiteral("with recursive n(i) as (select 10 union all select i + 1 from n where i < 306)"
                       " insert into NameCard (ID, Name, Class) select i, 'card ' || i, i % 2 from n"));
    const QString sql =
        QStringLiteral("select * from NameCard where ID >= 10 and Class <> :odd order by ID desc");
    const auto ids = [](SqlDataset& list) {
        std::vector<qint64> keys;
        for (int row = 0; row < list.recordCount(); ++row)
            keys.push_back(list.value(row, list.fieldIndex(QStringLiteral("ID"))).toLongLong());
        return keys;
    };
    SqlDataset whole(dm.conn);
    whole.setSql(sql);
    whole.setParam(QStringLiteral("odd"), 1);
    // Opened with no first keys, so it reads everything at once and serves as the reference.
    whole.open();
    ASSERT_EQ(whole.recordCount(), 149); // cards 10..306 with an even number

    // Each asker is one way the rest of the rows gets read: waiting for rowsAppended, asking the
    // count, going to the last row, or moving past the first ten. After any of them, all keys are
    // read and the list matches whole.
    const std::vector<std::pair<const char*, std::function<void(SqlDataset&)>>> askers = {
        {"the rest arriving",
         [](SqlDataset& list) { ASSERT_TRUE(QSignalSpy(&list, &SqlDataset::rowsAppended).wait(5000)); }},
        {"the count", [](SqlDataset& list) { EXPECT_EQ(list.recordCount(), 149); }},
        {"the last row",
         [](SqlDataset& list) {
             list.last();
             EXPECT_EQ(list.recNo(), 149);
             EXPECT_EQ(list.fieldByName(QStringLiteral("ID")).asInteger(), 10);
         }},
        {"a row further down",
         [](SqlDataset& list) {
             list.moveTo(100);
             EXPECT_EQ(list.recNo(), 101);
             // Zero-based 100 is recNo 101; stepping down by 2 from 306 gives 306 - 200 = 106.
             EXPECT_EQ(list.fieldByName(QStringLiteral("ID")).asInteger(), 306 - 200);
         }},
    };
    for (const auto& [asker, ask] : askers) {
        SCOPED_TRACE(asker);
        SqlDataset list(dm.conn);
        // Set before open, so open reads only ten keys and knownRowCount is 10 until more is asked
        // for.
        list.setFirstKeys(10);
        list.setSql(sql);
        list.setParam(QStringLiteral("odd"), 1);
        QSignalSpy appending(&list, &SqlDataset::rowsAboutToBeAppended);
        list.open();
        EXPECT_EQ(list.knownRowCount(), 10);
        EXPECT_FALSE(list.allKeysRead());
        EXPECT_EQ(list.fieldByName(QStringLiteral("ID")).asInteger(), 306);
        ask(list);
        EXPECT_TRUE(list.allKeysRead());
        ASSERT_EQ(appending.size(), 1);
        // The signal fires once, with 10 and 148: the indexes of the first and last arriving rows,
        // since the 149 rows run from 0 to 148.
        EXPECT_EQ(appending.first(), (QList<QVariant>{10, 148}));
        EXPECT_EQ(ids(list), ids(whole));
    }

    SqlDataset few(dm.conn); // fewer rows than the first keys: whole at once
    few.setFirstKeys(10);
    few.setSql(QStringLiteral("select * from NameCard where ID < 10 order by ID"));
    few.open();
    EXPECT_TRUE(few.allKeysRead());
    // IDs 1, 2 and 5 are fewer than ten, so open reads everything.
    EXPECT_EQ(few.knownRowCount(), 3);
}

TEST_F(SqlDatasetTest, OtherStatementsAreReadWholeAndCannotBeEdited) {
    SqlDataset count(dm.conn);
    count.setSql(QStringLiteral("select count(*) as n from NameCard"));
    count.open();
    EXPECT_EQ(count.fieldByName(QStringLiteral("n")).asInteger(), 3);
    // A count row does not belong to a table row, so edit throws DbError.
    EXPECT_THROW(count.edit(), DbError);
}

TEST_F(SqlDatasetTest, ExecSqlBindsNamedParameters) {
    SqlDataset insert(dm.conn);
    insert.setSql(QStringLiteral("Insert into BackDate(Backdate,BackDir) values(:Backdate,:BackDir)"));
    insert.setParam(QStringLiteral("Backdate"), QStringLiteral("today"));
    // The parameter name is accepted with or without the leading colon. execSql returns the number
    // of rows changed, 1 here, and the quotes in the value are stored exactly as given.
    insert.setParam(QStringLiteral(":BackDir"), QStringLiteral("/tmp/a \"b\" 'c'.KX"));
    EXPECT_EQ(insert.execSql(), 1);
    SqlDataset back(dm.conn);
    back.setSql(QStringLiteral("select * from BackDate"));
    back.open();
    EXPECT_EQ(back.fieldByName(QStringLiteral("BackDir")).asString(), QStringLiteral("/tmp/a \"b\" 'c'.KX"));
}
