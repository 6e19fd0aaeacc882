#include "TTreeFill.h"
#include "ClassTreeFixture.h"
#include "DatabaseReaders.h"
#include "TreeFillNotifier.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QThread>
#include <iostream>

namespace zanvoro::test {
namespace {

class TTreeFillTest : public ClassTreeFixture {
protected:
    // Lets finished fills delete themselves, so one test leaves nothing behind for the next.
    static void settle() {
        ASSERT_TRUE(TTreeFill::waitForAll(QDeadlineTimer(20000)));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

struct FillCase {
    const char* name;
    QList<ClassRow> rows;
    QString shape; // below the root
};

TEST_F(TTreeFillTest, ShowsTheTableUnderTheRootDepthFirstInTheEnginesOrder) {
    // Siblings come in the engine's order for "where PID = k", which is key order, not the order
    // the rows were written in nor the order of their names.
    const FillCase cases[] = {
        {"empty table", {}, QString()},
        {"three levels",
         {{5, 0, QStringLiteral("Beta")},
          {2, 0, QStringLiteral("Gamma")},
          {9, 2, QStringLiteral("Alpha")},
          {7, 9, QStringLiteral("Delta")},
          {3, 2, QStringLiteral("Echo")}},
         QStringLiteral("(Gamma:2(Echo:3,Alpha:9(Delta:7)),Beta:5)")},
        {"orphans and their descendants are left out",
         {{1, 0, QStringLiteral("Kept")},
          {20, 99, QStringLiteral("Orphan")},
          {21, 20, QStringLiteral("OrphanChild")}},
         QStringLiteral("(Kept:1)")},
        {"rows that loop or name themselves are shown once",
         {{1, 0, QStringLiteral("A")},
          {0, 0, QStringLiteral("Zero")},
          {30, 31, QStringLiteral("L1")},
          {31, 30, QStringLiteral("L2")}},
         QStringLiteral("(A:1)")},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        run(QStringLiteral("delete from ClassSet"));
        addClasses(c.rows);
        fill();
        EXPECT_EQ(shape(), kRoot + QStringLiteral(":0") + c.shape);
        EXPECT_TRUE(allExpanded(root()));
        EXPECT_TRUE(tree.selectedItems().isEmpty());
        EXPECT_EQ(utils.GetSelectedID(), -1);
    }
}

TEST_F(TTreeFillTest, RefillShowsOneCopyWithTheCurrentRows) {
    addClasses({{1, 0, QStringLiteral("A")}, {2, 1, QStringLiteral("B")}});
    fill();
    addClasses({{3, 0, QStringLiteral("C")}});
    fill();
    EXPECT_EQ(shape(), kRoot + QStringLiteral(":0(A:1(B:2),C:3)"));
}

TEST_F(TTreeFillTest, OnlyTheLatestOfTwoFillsStartedBackToBackIsShown) {
    addClasses({{1, 0, QStringLiteral("A")}, {2, 1, QStringLiteral("B")}});
    QSignalSpy filled(utils.FillNotifier(), &TreeFillNotifier::treeFilled);
    utils.FillTree();
    utils.FillTree();
    ASSERT_TRUE(filled.wait(20000));
    settle();
    EXPECT_EQ(filled.count(), 1);
    EXPECT_EQ(shape(), kRoot + QStringLiteral(":0(A:1(B:2))"));
}

TEST_F(TTreeFillTest, AnErrorEndsTheFillWithTheClassesReadSoFarFolded) {
    // A class without a name cannot be read as text; everything before it depth first is shown.
    addClasses({{1, 0, QStringLiteral("A")},
                {2, 1, QStringLiteral("B")},
                {3, 0, QVariant()},
                {4, 0, QStringLiteral("D")}});
    fill();
    EXPECT_EQ(shape(), kRoot + QStringLiteral(":0(A:1(B:2))"));
    EXPECT_FALSE(root()->isExpanded());
    EXPECT_FALSE(node(1)->isExpanded());
}

TEST_F(TTreeFillTest, AMissingTableLeavesOnlyTheRoot) {
    auto* fill = new TTreeFill(&tree, connection.filePath(), QStringLiteral("NoSuchTable"), kRoot,
                               QStringLiteral("ID"), QStringLiteral("PID"), QStringLiteral("Name"));
    QSignalSpy filled(TreeFillNotifier::of(&tree), &TreeFillNotifier::treeFilled);
    fill->start();
    ASSERT_TRUE(filled.wait(20000));
    EXPECT_EQ(shape(), kRoot + QStringLiteral(":0"));
}

TEST_F(TTreeFillTest, DestroyingTheViewWhileItFillsIsSafe) {
    QList<ClassRow> rows;
    for (int id = 1; id <= 5000; ++id)
        rows.append({id, id / 10, QStringLiteral("C%1").arg(id)});
    addClasses(rows);
    // Destroyed before the worker reads, while it reads, and with its classes on the way.
    for (const unsigned long delay : {0UL, 10UL, 300UL}) {
        auto* view = new QTreeWidget;
        TTreeUtils bound(view, connection, QStringLiteral("ClassSet"), QStringLiteral("ID"),
                         QStringLiteral("PID"), QStringLiteral("Name"), kRoot);
        bound.FillTree();
        bound.FillTree();
        QThread::msleep(delay);
        delete view;
        settle();
    }
    // The shared view still fills normally afterwards.
    fill();
    EXPECT_EQ(tree.topLevelItemCount(), 1);
    EXPECT_EQ(root()->childCount(), 9);
}

// The database file is replaced while a fill reads it, or with its classes on the way: the view is
// filled again from the file put in place.
TEST_F(TTreeFillTest, AFillUnderWayWhenTheFileIsReplacedShowsTheNewFile) {
    QList<ClassRow> rows;
    for (int id = 1; id <= 5000; ++id)
        rows.append({id, id / 10, QStringLiteral("C%1").arg(id)});
    addClasses(rows);
    const TempDir elsewhere;
    const QString replacement = elsewhere.makeCardDatabase();
    DbConnection(replacement).exec(QStringLiteral("insert into ClassSet values (1, 0, '新')"));
    for (const unsigned long delay : {0UL, 5UL, 300UL}) {
        SCOPED_TRACE(delay);
        QSignalSpy filled(utils.FillNotifier(), &TreeFillNotifier::treeFilled);
        utils.FillTree();
        QThread::msleep(delay);
        DatabaseReaders::stopAll();
        connection.close();
        QFile::remove(connection.filePath());
        ASSERT_TRUE(QFile::copy(replacement, connection.filePath()));
        DatabaseReaders::resumeAll();
        ASSERT_TRUE(filled.wait(20000));
        settle();
        EXPECT_EQ(shape(), kRoot + QStringLiteral(":0(新:1)"));
        DbConnection(connection.filePath()).exec(QStringLiteral("delete from ClassSet"));
        addClasses(rows);
    }
}

TEST_F(TTreeFillTest, TenThousandClasses) {
    // A ten-way tree four levels deep; the time is reported, not judged.
    QList<ClassRow> rows;
    for (int id = 1; id <= 10000; ++id)
        rows.append({id, id / 10, QStringLiteral("名片分类 %1").arg(id)});
    addClasses(rows);
    QElapsedTimer timer;
    timer.start();
    fill();
    const qint64 elapsed = timer.elapsed();
    std::cout << "[ timing   ] filling 10000 classes took " << elapsed << " ms\n";
    RecordProperty("fill_ms", static_cast<int>(elapsed));
    int count = 0;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        ++count;
    EXPECT_EQ(count, 10001);
    EXPECT_TRUE(allExpanded(root()));
    EXPECT_EQ(node(10000)->parent(), node(1000));
}

} // namespace
} // namespace zanvoro::test
