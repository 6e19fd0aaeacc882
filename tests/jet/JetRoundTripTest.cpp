/*
 * Builds small Jet files with the test writer, opens them with JetReader through this build's
 * helper program, and checks that tables, rows and values come back as written. Each test gets a
 * fresh fixture, so its temporary directory and the helper setting are set up before it. writeFile
 * turns a writer into a file on disk, and readAll collects a table's rows in the order the reader
 * hands them over. The tests cover value edge cases, a table spread over many pages, the database
 * password check and an unknown table name.
 */
#include "JetError.h"
#include "JetFileWriter.h"
#include "JetReader.h"
#include "JetTestHelper.h"
#include "QtPrinters.h"
#include "TempDir.h"

#include <QDateTime>
#include <gtest/gtest.h>

// Lets failures print values as text.
inline void PrintTo(const QVariant& value, std::ostream* os) {
    *os << (value.isValid() ? value.typeName() + std::string(" ") + value.toString().toStdString() : "null");
}

namespace zanvoro {
namespace {

using test::JetFileWriter;

class JetRoundTripTest : public ::testing::Test {
protected:
    // Runs before each test, so every reader the test creates uses the helper program built with
    // this tree.
    void SetUp() override { test::useBuiltJetHelper(); }

    QString writeFile(const JetFileWriter& writer) {
        // Always the same file name in the test's directory, so a later call in the same test
        // replaces the earlier file.
        const QString path = m_dir.file(QStringLiteral("written.mdb"));
        writer.write(path);
        return path;
    }
    static QList<QVariantList> readAll(JetReader& reader, const QString& table) {
        QList<QVariantList> rows;
        // The table argument of the callback is ignored; rows are kept in the order they are
        // delivered.
        reader.readRows(table, [&rows](const JetTable&, const QVariantList& row) { rows.append(row); });
        return rows;
    }

    test::TempDir m_dir;
};

// One column of six of the writer's types, shared by every test here; each test row gives its
// values in this column order.
const QList<JetColumn> everyType{
    {QStringLiteral("ID"), JetType::Integer},   {QStringLiteral("Name"), JetType::Text},
    {QStringLiteral("Notes"), JetType::Memo},   {QStringLiteral("When"), JetType::DateTime},
    {QStringLiteral("Done"), JetType::Boolean}, {QStringLiteral("Amount"), JetType::Real},
};

// A QDateTime built from a date and time alone is in local time, which is the kind the reader is
// expected to return.
QDateTime at(int y, int m, int d, int h = 0, int min = 0, int s = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min, s));
}

// Every kind of value the old tables hold goes through the file, the helper and the reader unchanged.
TEST_F(JetRoundTripTest, ValuesComeBackAsWritten) {
    // Two of these characters lie outside the basic plane and take two UTF-16 units each, so
    // stored byte counts differ from character counts.
    const QString outsideBasicPlane = QString::fromUtf16(u"\U00020BB7\u91CE\U0001F600");
    // The rows reach the writer's limits. 255 characters is the full 510 bytes a text holds. A
    // 1500-character memo (3000 bytes) is over the 1024-byte inline limit and goes to one
    // long-value row. A 600-character memo (1200 bytes) also leaves the row. A 100000-character
    // memo (200000 bytes) becomes a chain of 50 pieces. The dates include one before 1899-12-30,
    // which is stored as a negative day number, and the years 100 and 9999.
    const QList<QVariantList> rows{
        {1LL, QString(), QString(), at(2003, 5, 17, 9, 30, 15), true, 1.5}, // empty texts
        {2LL, QVariant(), QVariant(), QVariant(), false, QVariant()},       // nulls
        {3LL, QStringLiteral("张三"), QStringLiteral("北京市海淀区"), at(1899, 12, 30), true, -2.25},
        {4LL, outsideBasicPlane, outsideBasicPlane, at(1850, 6, 15, 12, 30, 45), false, 0.0},
        {5LL, QString(255, QChar(u'长')), QString(1500, QChar(u'备')), at(2150, 1, 1, 23, 59, 59), true,
         1e300},
        {6LL, QStringLiteral("x"), QString(100000, QChar(u'忆')), at(100, 1, 1), false, 3.0},
        {qlonglong(INT32_MIN), QStringLiteral("min"), QStringLiteral("m"), at(9999, 12, 31, 23, 59, 59), true,
         4.0},
        {qlonglong(INT32_MAX), QStringLiteral("max"), QString(600, QChar(u'a')), at(1900, 1, 1), false, 5.0},
    };
    JetFileWriter writer;
    writer.addTable(QStringLiteral("Card"), everyType, rows);
    // An empty password, matching the writer's default.
    JetReader reader(writeFile(writer), {});

    const QList<JetTable> tables = reader.tables();
    ASSERT_EQ(tables.size(), 1);
    // Column names and types must come back as well as the table name.
    EXPECT_EQ(tables[0], (JetTable{QStringLiteral("Card"), everyType}));
    // The name is asked for in upper case, so the lookup must not depend on letter case.
    const QList<QVariantList> read = readAll(reader, QStringLiteral("CARD"));
    ASSERT_EQ(read.size(), rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < everyType.size(); ++c) {
            SCOPED_TRACE(QStringLiteral("row %1, %2").arg(r).arg(everyType[c].name).toStdString());
            EXPECT_EQ(read[r][c].isNull(), rows[r][c].isNull()); // an empty text is not a null
            EXPECT_EQ(read[r][c], rows[r][c]);
        }
    }
}

// Enough rows for hundreds of data pages, so the table's pages are found through a map of map pages.
TEST_F(JetRoundTripTest, ManyPagesComeBackInOrder) {
    QList<QVariantList> rows;
    // Each 900-character memo is 1800 bytes, so it goes to a long-value row, and only two of those
    // fit on a page. Long-value pages are therefore interleaved with the table's data pages, which
    // spread over far more than the 472 pages one bitmap in the usage-map row can cover.
    for (int i = 0; i < 1500; ++i)
        rows.append({i, QStringLiteral("卡片 %1").arg(i), QString(900, QChar(u'a' + i % 26)), at(2001, 1, 1),
                     i % 2 == 0, double(i)});
    JetFileWriter writer;
    // An empty table written first puts its definition and map pages ahead of the second table's
    // pages.
    writer.addTable(QStringLiteral("Note_Card"), everyType, {});
    writer.addTable(QStringLiteral("Card"), everyType, rows);
    JetReader reader(writeFile(writer), {});
    ASSERT_EQ(reader.tables().size(), 2);
    EXPECT_TRUE(readAll(reader, QStringLiteral("Note_Card")).isEmpty());
    EXPECT_EQ(readAll(reader, QStringLiteral("Card")), rows);
}

TEST_F(JetRoundTripTest, ChecksTheDatabasePassword) {
    struct Case {
        QString written;
        QString given;
        bool opens;
    };
    // Mixed case, so the lower-case variant below checks that the comparison is case-sensitive.
    const QString old = QStringLiteral("Alfzsd OqteGinnkh");
    const QList<Case> cases{
        {old, old, true},
        {old, QString(), false},
        {old, QStringLiteral("alfzsd oqteginnkh"), false},
        {old, old + QStringLiteral("x"), false},
        {QString(), QString(), true},
        {QString(), old, false},
        {QString(20, QChar(u'密')), QString(20, QChar(u'密')), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(c.written + QStringLiteral(" / ") + c.given).toStdString());
        JetFileWriter writer(c.written);
        writer.addTable(QStringLiteral("Card"), everyType,
                        {{1, QStringLiteral("a"), QVariant(), QVariant(), true, 1.0}});
        JetReader reader(writeFile(writer), c.given);
        if (c.opens) {
            EXPECT_EQ(reader.tables().size(), 1);
            EXPECT_EQ(readAll(reader, QStringLiteral("Card")).size(), 1);
        } else {
            // Both listing the tables and reading rows must refuse a file opened with the wrong
            // password.
            EXPECT_THROW(reader.tables(), JetError);
            EXPECT_THROW(readAll(reader, QStringLiteral("Card")), JetError);
        }
    }
}

TEST_F(JetRoundTripTest, AMissingTableIsAnError) {
    JetFileWriter writer;
    writer.addTable(QStringLiteral("Card"), everyType, {});
    JetReader reader(writeFile(writer), {});
    // A table that is not in the catalog is an error rather than an empty result.
    EXPECT_THROW(readAll(reader, QStringLiteral("Note_Card")), JetError);
}

} // namespace
} // namespace zanvoro
