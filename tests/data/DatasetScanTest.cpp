/*
 * Checks that a DatasetScan, built over an open SqlDataset and a list of field indexes, gives for
 * each row it reads the same values and nulls as the dataset's own value(), in the order the
 * indexes were asked for. The statements vary the sort order, the gaps between keys and the column
 * layout, down to a grouped statement. Further tests cover a row deleted after the list opened, a
 * row being edited, and the transaction the scan opens while it lives. Each test starts from the
 * 200 cards SetUp writes into a new database in a temporary directory.
 */
#include "DatasetScan.h"
#include "DbConnection.h"
#include "SqlDataset.h"
#include "TDM.h"
#include "TempDir.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace zanvoro;
using zanvoro::test::TempDir;

namespace {

// 200 cards numbered 1 to 200: every third without a company, the zip of every card a number
// stored as an integer, names in the reverse order of the numbers.
class DatasetScanTest : public ::testing::Test {
protected:
    void SetUp() override {
        dm.DataModuleCreate();
        // The 200 inserts share one transaction, so the database commits once instead of once per
        // card.
        dm.conn.exec(QStringLiteral("begin"));
        QSqlQuery insert(dm.conn.database());
        insert.prepare(
            QStringLiteral("insert into NameCard (ID, Name, Company, Zip, Class) values (?, ?, ?, ?, ?)"));
        for (int id = 1; id <= 200; ++id) {
            insert.addBindValue(id);
            // Card 1 is named 名999 and card 200 名800; all have three digits, so ordering by Name
            // gives the keys backwards.
            insert.addBindValue(QStringLiteral("名%1").arg(1000 - id));
            // Every id divisible by 3 gets a null company: 66 of the 200 cards.
            insert.addBindValue(id % 3 == 0 ? QVariant() : QVariant(QStringLiteral("公司 %1").arg(id)));
            // Bound as an int, so Zip holds 100001 to 100200 as integers and the scan is checked
            // on type as well as value.
            insert.addBindValue(100000 + id);
            // Ids 40, 80, 120, 160 and 200 get Class 7, five cards for the gaps-of-40 statement
            // and the grouping.
            insert.addBindValue(id % 40 == 0 ? 7 : 0);
            ASSERT_TRUE(insert.exec());
        }
        dm.conn.exec(QStringLiteral("commit"));
    }

    // What a scan of every row gives against what the dataset gives, value and type.
    void expectScanEqualsDataset(SqlDataset& list) {
        QList<int> fields;
        // The fields are asked for out of table order, so values() must follow this list and not
        // the column order.
        for (const char* name : {"Company", "Name", "Zip", "ID"})
            fields.append(list.fieldIndex(QString::fromLatin1(name)));
        DatasetScan scan(list, fields);
        for (int row = 0; row < list.recordCount(); ++row) {
            scan.read(row);
            for (qsizetype i = 0; i < fields.size(); ++i) {
                const QVariant expected = list.value(row, fields.at(i));
                const QVariant found = scan.values().at(static_cast<std::size_t>(i));
                ASSERT_EQ(found, expected) << "row " << row << " field " << fields.at(i);
                ASSERT_EQ(found.isNull(), expected.isNull()) << "row " << row << " field " << fields.at(i);
            }
        }
    }

    TempDir dir;
    TDM dm{dir.path()};
};

TEST_F(DatasetScanTest, GivesTheDatasetsValuesWhateverTheOrderAndTheGaps) {
    // The grouped statement aliases its aggregates to the table's column names so the same four
    // fieldIndex lookups work; it gives two rows, Class 0 with an ID of 195 and Class 7 with 5.
    const QString statements[] = {
        QStringLiteral("select * from NameCard order by ID"),
        QStringLiteral("select * from NameCard order by Name"),                // keys backwards
        QStringLiteral("select * from NameCard where Class = 7 order by ID"),  // gaps of 40 keys
        QStringLiteral("select * from NameCard where ID % 7 < 2 order by ID"), // gaps of 1 and 6
        QStringLiteral("select Zip, ID, Name, Company from NameCard where ID > 150 order by Zip desc"),
        QStringLiteral("select Class, count(*) as ID, min(Name) as Name, max(Company) as Company, "
                       "max(Zip) as Zip from NameCard group by Class"), // read whole
    };
    for (const QString& sql : statements) {
        SCOPED_TRACE(sql.toStdString());
        SqlDataset list(dm.conn);
        list.setSql(sql);
        list.open();
        ASSERT_GT(list.recordCount(), 0);
        expectScanEqualsDataset(list);
    }
}

TEST_F(DatasetScanTest, ARowDeletedSinceTheListOpenedGivesNullsAndItsNeighboursStay) {
    SqlDataset list(dm.conn);
    list.setSql(QStringLiteral("select * from NameCard order by ID"));
    list.open();
    dm.conn.exec(QStringLiteral("delete from NameCard where ID in (2, 3, 200)"));
    DatasetScan scan(list, {list.fieldIndex(QStringLiteral("ID"))});
    QList<QVariant> ids;
    // Rows 1, 2 and 199 held ids 2, 3 and 200, deleted after open; rows 0, 3 and 198 still hold
    // ids 1, 4 and 199.
    for (int row : {0, 1, 2, 3, 198, 199}) {
        scan.read(row);
        ids.append(scan.values().at(0));
    }
    EXPECT_EQ(ids, (QList<QVariant>{1, QVariant(), QVariant(), 4, 199, QVariant()}));
}

TEST_F(DatasetScanTest, TheRowBeingEditedGivesItsPendingValues) {
    SqlDataset list(dm.conn);
    list.setSql(QStringLiteral("select * from NameCard order by ID"));
    list.open();
    // Row 4 is card 5, named 名995 before the edit.
    list.moveTo(4);
    list.edit();
    list.setFieldValue(list.fieldIndex(QStringLiteral("Name")), QStringLiteral("改过的名字"));
    DatasetScan scan(list, {list.fieldIndex(QStringLiteral("Name"))});
    scan.read(4);
    EXPECT_EQ(scan.values().at(0), QVariant(QStringLiteral("改过的名字")));
    // Row 5, card 6, is untouched: its name is 1000 − 6, 名994.
    scan.read(5);
    EXPECT_EQ(scan.values().at(0), QVariant(QStringLiteral("名994")));
}

// The scan reads in a transaction of its own while it lives and ends it when it goes; inside a
// transaction of the program's own it neither opens another nor ends that one.
TEST_F(DatasetScanTest, AScanLeavesNoTransactionOpen) {
    // The driver's handle holds the sqlite3 pointer behind the Qt connection, so
    // sqlite3_get_autocommit can tell whether a transaction is open.
    sqlite3* db = *static_cast<sqlite3**>(dm.conn.database().driver()->handle().data());
    for (const bool own : {false, true}) {
        SCOPED_TRACE(own ? "inside a transaction of the program's own" : "outside any transaction");
        if (own)
            dm.conn.exec(QStringLiteral("begin"));
        SqlDataset list(dm.conn);
        list.setSql(QStringLiteral("select * from NameCard order by ID"));
        list.open();
        {
            DatasetScan scan(list, {0});
            scan.read(0);
            // Autocommit is off while the scan lives, in both passes.
            EXPECT_EQ(sqlite3_get_autocommit(db), 0);
        }
        // Once the scan is gone, autocommit comes back only in the pass that had not begun a
        // transaction itself.
        EXPECT_EQ(sqlite3_get_autocommit(db) != 0, !own);
        if (own)
            dm.conn.exec(QStringLiteral("commit"));
    }
    // A write from another connection goes through: no lock is left behind.
    DbConnection other(dm.databasePath());
    EXPECT_EQ(other.exec(QStringLiteral("update NameCard set Name = 'x' where ID = 1")), 1);
    // The other connection's change is visible on dm.conn too.
    EXPECT_EQ(dm.conn.scalar(QStringLiteral("select Name from NameCard where ID = 1")), QStringLiteral("x"));
}

} // namespace
