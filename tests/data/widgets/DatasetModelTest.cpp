/*
 * Runs Qt's QAbstractItemModelTester over a DatasetModel wrapped around an SqlDataset of five
 * cards. It drives the dataset through a fixed sequence of steps and checks two things after each
 * one: the model's row count, and that the tester logged no complaint. Complaints are captured by
 * a message handler installed for the test's duration, and the list is cleared between steps.
 */
#include "DatasetModel.h"
#include "SqlDataset.h"
#include "TDM.h"
#include "TempDir.h"

#include <QAbstractItemModelTester>
#include <QStringList>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace zanvoro;
using zanvoro::test::TempDir;

namespace {

// What Qt's own model checker says about the model; it speaks through the warning channel.
QStringList checkerComplaints;

// Keeps only messages from the qt.modeltest category that are not debug messages. All other
// messages are swallowed, not passed on to the previous handler.
void collectComplaints(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtDebugMsg && context.category && QByteArray(context.category) == "qt.modeltest")
        checkerComplaints.append(message);
}

// Five cards, listed by Qt's model checker through the grid's model while the list is opened, moved
// through, edited, appended to, cut down, filled in from a worker thread and closed.
class DatasetModelTest : public ::testing::Test {
protected:
    // Inserts IDs 1 to 5 named 名1 to 名5. The handler is installed only after these inserts, so
    // nothing logged during setup counts.
    void SetUp() override {
        dm.DataModuleCreate();
        for (int id = 1; id <= 5; ++id)
            dm.conn.exec(
                QStringLiteral("insert into NameCard (ID, Name, Company) values (:id, :name, '公司')"),
                {{QStringLiteral("id"), id}, {QStringLiteral("name"), QStringLiteral("名%1").arg(id)}});
        checkerComplaints.clear();
        // The handler that was in place is saved so that TearDown can restore it, even when a step
        // fails.
        previous = qInstallMessageHandler(collectComplaints);
    }
    void TearDown() override { qInstallMessageHandler(previous); }

    // Resolves a column position in the dataset from its field name, for setFieldValue.
    int field(const char* name) const { return list.fieldIndex(QString::fromLatin1(name)); }

    TempDir dir;
    TDM dm{dir.path()};
    SqlDataset list{dm.conn};
    QtMessageHandler previous = nullptr;
};

TEST_F(DatasetModelTest, QtsModelCheckerFindsNothingWrongWhateverTheListGoesThrough) {
    // Exposes only ID, Name and Company, in that order, with the given titles. So model column 1
    // is Name.
    DatasetModel model(&list, {{QStringLiteral("ID"), QStringLiteral("编号")},
                               {QStringLiteral("Name"), QStringLiteral("姓名")},
                               {QStringLiteral("Company"), QStringLiteral("公司")}});
    model.setEditable(true);
    // Warning mode makes the tester report through the message channel instead of aborting, which
    // is what collectComplaints picks up.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);

    // Each step is a name, an action, and the row count the model must show afterwards. The counts
    // follow the data: 5, then 6 after the append is posted, still 6 after a cancelled append, and
    // 5 after deleting the first row. Removing IDs above 4 in the database and refreshing then
    // leaves IDs 2, 3 and 4, giving 3.
    const struct {
        const char* step;
        std::function<void()> run;
        int rows;
    } steps[] = {
        {"open",
         [&] {
             list.setSql(QStringLiteral("select * from NameCard order by ID"));
             list.open();
         },
         5},
        {"move", [&] { list.moveTo(3); }, 5},
        {"type into a cell and store",
         [&] {
             // Edits the Name cell of the current row, row 3, through the model. Posting then
             // stores it in the database.
             ASSERT_TRUE(model.setData(model.index(3, 1), QStringLiteral("改过")));
             list.post();
         },
         5},
        {"append and store",
         [&] {
             list.append();
             list.setFieldValue(field("ID"), 6);
             list.setFieldValue(field("Name"), QStringLiteral("名6"));
             list.post();
         },
         6},
        {"append and cancel",
         [&] {
             list.append();
             list.cancel();
         },
         6},
        {"delete the current row",
         [&] {
             list.moveTo(0);
             list.remove();
         },
         5},
        {"refresh after rows gone elsewhere",
         [&] {
             dm.conn.exec(QStringLiteral("delete from NameCard where ID > 4"));
             list.refresh();
         },
         3},
        {"the first rows at once, the others when they are read",
         [&] {
             // Loads two rows immediately and reads the remaining one later on another thread. The
             // wait gives the model up to ten seconds to reach 3 rows.
             list.setFirstKeys(2);
             list.open();
             EXPECT_TRUE(QTest::qWaitFor([&] { return model.rowCount() == 3; }, 10000));
         },
         3},
        {"another statement",
         [&] {
             list.setSql(QStringLiteral("select * from NameCard where ID = 3"));
             list.open();
         },
         1},
        {"close", [&] { list.close(); }, 0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.run();
        EXPECT_EQ(model.rowCount(), s.rows);
        // Prints every complaint from this step on failure. Clearing afterwards keeps one step's
        // complaints from being charged to the next.
        EXPECT_TRUE(checkerComplaints.isEmpty()) << checkerComplaints.join(QLatin1Char('\n')).toStdString();
        checkerComplaints.clear();
    }
}

} // namespace
