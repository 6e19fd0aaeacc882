/*
 * Reads real Access files through JetReader with the built helper. tables() lists each table's
 * columns, and readRows() hands the rows of one table to a callback. The tests check column lists,
 * first rows and typed values, and that a wrong password is refused with a JetError. Each test
 * skips itself when the real files are not available. allRows() gathers the callback's rows into a
 * list for comparison.
 */
#include "JetReader.h"
#include "JetError.h"
#include "JetTestHelper.h"
#include "QtPrinters.h"

#include <QDateTime>
#include <gtest/gtest.h>

// Lets failures print values as text.
inline void PrintTo(const QVariant& value, std::ostream* os) {
    *os << (value.isValid() ? value.typeName() + std::string(" ") + value.toString().toStdString() : "null");
}

namespace zanvoro {
namespace {

class JetReaderTest : public ::testing::Test {
protected:
    // Each test reads through the helper built with the project.
    void SetUp() override { test::useBuiltJetHelper(); }
};

// The callback ignores the table and keeps each row in the order readRows gives it.
QList<QVariantList> allRows(JetReader& reader, const QString& table) {
    QList<QVariantList> rows;
    reader.readRows(table, [&rows](const JetTable&, const QVariantList& row) { rows.append(row); });
    return rows;
}

// Files a real Access wrote: their tables, columns and values, and their passwords.
TEST_F(JetReaderTest, ReadsFilesThatAccessWrote) {
    ZANVORO_SKIP_WITHOUT_REAL_JET_FILES();
    struct Case {
        const char* file;
        const char* password;
        const char* table;
        QList<JetColumn> columns;
        QList<QVariantList> firstRows;
    };
    const QList<JetColumn> idData{{QStringLiteral("ID"), JetType::Integer},
                                  {QStringLiteral("Data"), JetType::Text}};
    const QList<Case> cases{
        {"V2000_with-password.mdb",
         "password",
         "Table1",
         idData,
         {{1LL, QStringLiteral("One")}, {2LL, QStringLiteral("Two")}, {3LL, QStringLiteral("Three")}}},
        {"V2000_no-password.mdb", "", "table1", idData, {{1LL, QStringLiteral("One")}}},
        // Pages masked with the file's own key.
        {"db-enc.mdb",
         "",
         "Table1",
         {{QStringLiteral("ID"), JetType::Integer},
          {QStringLiteral("col1"), JetType::Text},
          {QStringLiteral("col2"), JetType::Integer}},
         {{1LL, QStringLiteral("hello"), 0LL}, {2LL, QStringLiteral("world"), 42LL}}},
        // Text stored in the compressed form.
        {"testUnicodeCompV2003.mdb",
         "",
         "Table",
         {{QStringLiteral("ID"), JetType::Integer}, {QStringLiteral("Unicode"), JetType::Text}},
         {{1LL, QStringLiteral("only ascii chars")},
          {2LL, QString::fromUtf16(u"\u00E4\u00E4kk\u00F6si\u00E4")},
          {3LL, QString::fromUtf16(u"\u041C\u0438\u0440")},
          {4LL, QString::fromUtf16(u"\u03F0\u03B1\u1F76 \u03C4\u1F79\u03C4' \u1F10\u03B3\u1F7C "
                                   u"\u039A\u1F7B\u03F0\u03BB\u03C9\u03C0\u03B1")},
          {5LL, QString::fromUtf16(u"\u6F22\u5B57\u4EEE\u540D\u4EA4\u3058\u308A\u6587")}}},
    };
    // The first case needs the exact password, and the others open with an empty one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        JetReader reader(test::realJetFile(QLatin1String(c.file)), QLatin1String(c.password));
        const QList<JetTable> tables = reader.tables();
        // Each of these files holds exactly one table, whose columns must match in name, type and
        // order.
        ASSERT_EQ(tables.size(), 1);
        EXPECT_EQ(tables[0].columns, c.columns);
        const QList<QVariantList> rows = allRows(reader, QLatin1String(c.table));
        // Only the first rows are compared, so a file may hold more rows than the case lists.
        ASSERT_GE(rows.size(), c.firstRows.size());
        EXPECT_EQ(rows.mid(0, c.firstRows.size()), c.firstRows);
    }
}

TEST_F(JetReaderTest, ReadsMemosDatesAndYesNoOfAnAccessFile) {
    ZANVORO_SKIP_WITHOUT_REAL_JET_FILES();
    JetReader reader(test::realJetFile(QStringLiteral("test2V2000.mdb")), {});
    QList<JetTable> tables;
    QList<QVariantList> rows;
    // The callback receives the table along with each row. Its columns name the row's values,
    // collected into byName below.
    reader.readRows(QStringLiteral("MSP_PROJECTS"), [&](const JetTable& table, const QVariantList& row) {
        tables.append(table);
        rows.append(row);
    });
    ASSERT_EQ(rows.size(), 1);
    const JetTable& table = tables[0];
    QVariantMap byName;
    for (int i = 0; i < table.columns.size(); ++i)
        byName.insert(table.columns[i].name, rows[0][i]);
    EXPECT_EQ(byName[QStringLiteral("PROJ_NAME")], QStringLiteral("Project1"));
    EXPECT_TRUE(
        byName[QStringLiteral("PROJ_PROP_AUTHOR")].toString().startsWith(QStringLiteral("Jon Iles this is")));
    // All 348 characters arrive, not just the start the line above checks.
    EXPECT_EQ(byName[QStringLiteral("PROJ_PROP_AUTHOR")].toString().size(), 348);
    // A null memo comes back as an invalid QVariant, not as empty text.
    EXPECT_FALSE(byName[QStringLiteral("PROJ_PROP_CATEGORY")].isValid()); // a null memo
    EXPECT_EQ(byName[QStringLiteral("PROJ_OPT_CALC_ACT_COSTS")], true);
    EXPECT_EQ(byName[QStringLiteral("PROJ_OPT_MULT_CRITICAL_PATHS")], false);
    EXPECT_EQ(byName[QStringLiteral("PROJ_INFO_CURRENT_DATE")], QDateTime(QDate(2006, 2, 3), QTime(8, 0)));
    EXPECT_EQ(byName[QStringLiteral("PROJ_OPT_MINUTES_PER_DAY")], 480LL);
}

TEST_F(JetReaderTest, RefusesAnotherPasswordLikeAFileThatDoesNotOpen) {
    ZANVORO_SKIP_WITHOUT_REAL_JET_FILES();
    struct Case {
        const char* file;
        const char* password;
    };
    // The cases are the exact password with a capital letter, an empty one, a different one, and a
    // password for a file that has none. Each is refused both when listing tables and when reading
    // rows, with the same JetError as a file that does not open.
    for (const Case& c :
         {Case{"V2000_with-password.mdb", ""}, Case{"V2000_with-password.mdb", "Password"},
          Case{"V2000_with-password.mdb", "password2"}, Case{"V2000_no-password.mdb", "password"}}) {
        SCOPED_TRACE(std::string(c.file) + " / " + c.password);
        JetReader reader(test::realJetFile(QLatin1String(c.file)), QLatin1String(c.password));
        EXPECT_THROW(reader.tables(), JetError);
        EXPECT_THROW(allRows(reader, QStringLiteral("Table1")), JetError);
    }
}

} // namespace
} // namespace zanvoro
