#include "DbError.h"
#include "FullDisk.h"
#include "TDM.h"
#include "TableDump.h"
#include "TempDir.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace zanvoro;
using namespace zanvoro::test;

namespace {

// A card database with cards, notes (rows without a key column of their own) and classes, and an
// action that does to it everything an undoable action may: deletes cards and notes, changes a
// card and renumbers another, adds a card and a note, deletes a class and changes a postal code.
class UndoRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dm.DataModuleCreate();
        sql("insert into ClassSet values (1, 0, '公司'), (2, 1, '客户')");
        sql("insert into NameCard (ID, Name, Company, Class, ClassName) values (1, '张三', '东方', 1, "
            "'公司'),"
            " (2, '李四', null, 2, '客户'), (3, '王五', '西湖', 0, '所有名片'), (4, '赵六', 'x', 0, "
            "'所有名片')");
        sql("insert into NoteCard values (1, '2026-01-01 00:00:00', '一'), (2, '2026-01-02 00:00:00', '二'),"
            " (1, '2026-01-03 00:00:00', '三'), (2, '2026-01-04 00:00:00', '四')");
        before = tables();
    }

    void sql(const char* statement) { dm.conn.exec(QString::fromUtf8(statement)); }
    QStringList tables() { return tableDump(dm.conn.database()); }

    void act() {
        dm.conn.undoableTransaction([this] {
            sql("delete from NoteCard where Card_ID = 2");
            sql("delete from NameCard where ID = 2");
            sql("update NameCard set Company = '合并', CardMemo = x'00ff' where ID = 1");
            sql("update NameCard set ID = 30 where ID = 3");
            sql("insert into NameCard (ID, Name, Class, ClassName) values (9, '钱八', 1, '公司')");
            sql("insert into NoteCard values (9, '2026-03-01 00:00:00', '新')");
            sql("delete from ClassSet where ID = 2");
            sql("update Zip set 邮政编码 = '000000' where ID = 1");
        });
    }

    TempDir dir;
    TDM dm{dir.path()};
    QStringList before;
};

TEST_F(UndoRecorderTest, PutsEveryTableBackAsItWas) {
    QSignalSpy offered(&dm.undo, &UndoRecorder::availabilityChanged);
    act();
    ASSERT_NE(tables(), before);
    ASSERT_TRUE(dm.undo.canUndo());
    EXPECT_EQ(offered.count(), 1);
    dm.undo.undo();
    EXPECT_EQ(tables(), before);
    EXPECT_FALSE(dm.undo.canUndo());
    EXPECT_EQ(offered.count(), 2);
}

TEST_F(UndoRecorderTest, AFailedActionLeavesTheEarlierOneToUndo) {
    act();
    const QStringList acted = tables();
    EXPECT_THROW(dm.conn.undoableTransaction([this] {
        sql("delete from NameCard where ID = 4");
        sql("insert into NameCard (ID) values (1)"); // taken: the engine refuses it
    }),
                 DbError);
    EXPECT_EQ(tables(), acted);
    dm.undo.undo();
    EXPECT_EQ(tables(), before);
}

// On a full disk the undo stores nothing and is still offered; with room again it succeeds.
TEST_F(UndoRecorderTest, AnUndoOnAFullDiskChangesNothingAndStaysOffered) {
    FullDisk::install();
    dm.conn.close(); // reopened on the layer that can fill up
    act();
    const QStringList acted = tables();
    {
        const FullDisk disk(0);
        try {
            dm.undo.undo();
            ADD_FAILURE() << "undone on a full disk";
        } catch (const DbError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("database or disk is full"));
        }
        EXPECT_TRUE(FullDisk::refusedAny());
    }
    EXPECT_EQ(tables(), acted);
    EXPECT_TRUE(dm.undo.canUndo());
    dm.undo.undo();
    EXPECT_EQ(tables(), before);
}

// A later write that leaves the action's rows alone keeps the undo, which then leaves that write
// as it is; one that touches them drops it, since the rows could not be put back exactly.
struct LaterWrite {
    const char* write;
    const char* takenBack; // what undoes the write by hand, where the undo is kept
};

class UndoAfterALaterWrite : public UndoRecorderTest, public ::testing::WithParamInterface<LaterWrite> {};

TEST_P(UndoAfterALaterWrite, IsKeptOnlyWhereItCanStillPutBackExactly) {
    act();
    sql(GetParam().write);
    const bool kept = GetParam().takenBack != nullptr;
    EXPECT_EQ(dm.undo.canUndo(), kept);
    if (!kept)
        return;
    dm.undo.undo();
    sql(GetParam().takenBack);
    EXPECT_EQ(tables(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Writes, UndoAfterALaterWrite,
    ::testing::Values(LaterWrite{"update NameCard set Name = '另一个' where ID = 4",
                                 "update NameCard set Name = '赵六' where ID = 4"},
                      LaterWrite{"insert into NoteCard values (1, '2026-05-01 00:00:00', '后来的')",
                                 "delete from NoteCard where Note_Txt = '后来的'"},
                      LaterWrite{"insert into NameCard (ID, Name) values (50, '新人')",
                                 "delete from NameCard where ID = 50"},
                      LaterWrite{"insert into ClassSet values (7, 0, '新类')",
                                 "delete from ClassSet where ID = 7"},
                      LaterWrite{"update NameCard set Name = '改了' where ID = 1", nullptr},
                      LaterWrite{"update NameCard set Name = '改了' where ID = 30", nullptr},
                      LaterWrite{"delete from NameCard where ID = 9", nullptr},
                      LaterWrite{"insert into NameCard (ID, Name) values (2, '占号')", nullptr},
                      LaterWrite{"insert into ClassSet values (2, 0, '占号')", nullptr},
                      LaterWrite{"insert into NoteCard values (9, '2026-05-01 00:00:00', '钱八的')", nullptr},
                      LaterWrite{"update NoteCard set Note_Txt = '改' where Card_ID = 9", nullptr}));

} // namespace
