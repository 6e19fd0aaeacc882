/*
 * Checks that BulkInsert writes rows in the order given and that a failure leaves the table as it
 * was. Each test writes through write(), which binds ID and Name for every row inside one
 * transaction, and reads the table back with rows() or a count. The unique ID column makes a
 * repeated number fail in the engine, while a negative number fails earlier, in the binding
 * callback. The tests can therefore tell which row stopped the write by the type of the exception.
 */
#include "BulkInsert.h"
#include "DbConnection.h"
#include "DbError.h"
#include "TempDir.h"

#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>

using namespace zanvoro;

namespace {

// A database with one table whose key makes a row fail when its number is used twice.
class BulkInsertTest : public ::testing::Test {
protected:
    // The file is made empty first so the connection opens a path that exists; the engine takes a
    // zero-length file as a new database.
    void SetUp() override {
        const QString path = dir.file(QStringLiteral("rows.db"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        connection.setFilePath(path);
        connection.exec(QStringLiteral("create table T (ID integer unique, Name text)"));
    }

    // Writes the numbers given as rows (ID, "n<ID>"); a number below 0 cannot be bound.
    void write(const QList<int>& numbers) {
        connection.transaction([&] {
            BulkInsert insert(connection.database(), QStringLiteral("T"),
                              {QStringLiteral("ID"), QStringLiteral("Name")});
            // The callback binds one row: row is its index in numbers, and first is the offset of
            // this row's parameters. Its two values go to parameters first + 1 and first + 2, so
            // with first at 4 they go to 5 and 6.
            insert.write(numbers.size(), [&](EngineStatement& statement, qsizetype row, int first) {
                const int number = numbers.at(row);
                if (number < 0)
                    throw ConversionError(QStringLiteral("row %1 cannot be bound").arg(row));
                statement.bind(first + 1, number);
                statement.bind(first + 2, QStringLiteral("n%1").arg(number));
            });
        });
    }

    QString rows() {
        return connection
            .scalar(
                QStringLiteral("select group_concat(ID || Name, ',') from (select * from T order by rowid)"))
            .toString();
    }

    // Declared before connection so it is destroyed after it: the folder outlives the open
    // database file.
    test::TempDir dir;
    DbConnection connection;
};

QList<int> numbersUpTo(int count) {
    QList<int> numbers;
    for (int i = 1; i <= count; ++i)
        numbers << i;
    return numbers;
}

TEST_F(BulkInsertTest, WritesEveryRowInOrderWhateverTheirNumber) {
    for (const int count :
         {0, 1, BulkInsert::groupRows - 1, BulkInsert::groupRows, 2 * BulkInsert::groupRows + 5}) {
        SCOPED_TRACE(count);
        connection.exec(QStringLiteral("delete from T"));
        QList<int> numbers = numbersUpTo(count);
        // Reversed so the order of insertion, which rows() follows by rowid, differs from the
        // order of the numbers; with a count of 3 the rows must read 3n3,2n2,1n1.
        std::reverse(numbers.begin(), numbers.end());
        write(numbers);
        QStringList expected;
        for (const int number : numbers)
            expected << QStringLiteral("%1n%1").arg(number);
        EXPECT_EQ(rows(), count == 0 ? QString() : expected.join(u','));
    }
}

// The error is that of the first row that fails, as if the rows were written one by one, and
// nothing is written.
TEST_F(BulkInsertTest, TheFirstRowThatFailsGivesTheError) {
    const int group = BulkInsert::groupRows;
    struct Case {
        const char* what;
        int duplicateAt; // a row that repeats the first row's number, or -1
        int unboundAt;   // a row that cannot be bound, or -1
        bool duplicateFirst;
    };
    const QList<Case> cases{
        {"a repeated number before a row that cannot be bound, in one group", 3, 7, true},
        {"a row that cannot be bound before a repeated number, in one group", 9, 4, false},
        {"a repeated number in the first group, an unbound row in the next", 5, group + 2, true},
        {"an unbound row among the rows after the last group", -1, 2 * group + 1, false},
        {"a repeated number among the rows after the last group", 2 * group + 3, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QList<int> numbers = numbersUpTo(2 * group + 5);
        if (c.duplicateAt >= 0)
            numbers[c.duplicateAt] = numbers.first();
        if (c.unboundAt >= 0)
            numbers[c.unboundAt] = -1;
        try {
            write(numbers);
            ADD_FAILURE() << "nothing failed";
        } catch (const ConversionError&) {
            EXPECT_FALSE(c.duplicateFirst);
        } catch (const DbError& error) {
            EXPECT_TRUE(c.duplicateFirst) << error.what();
            EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("UNIQUE"))) << error.what();
        }
        // A count of 0 shows that the rows written before the failing one were undone along with
        // it.
        EXPECT_EQ(connection.scalar(QStringLiteral("select count(*) from T")).toInt(), 0);
    }
}

} // namespace
