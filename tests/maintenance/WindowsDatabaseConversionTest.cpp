/*
 * Tests the conversion of a Windows Jet card database into the program's own database at the same
 * path, and the startup step that runs it. The fixture finds the database path inside a temporary
 * folder and scripts message boxes so that each one is recorded instead of displayed. Tests write
 * tables from V20JetFile and convert them. They then read each converted table through rowsOf()
 * and compare it with expectedRows() of the source, both passed through shown() so the two sides
 * meet in one text form. Refusal tests check that the file bytes and the folder are unchanged and
 * that one box told the user.
 */
#include "WindowsDatabaseConversion.h"
#include "AppError.h"
#include "CardDatabase.h"
#include "DbError.h"
#include "JetFileWriter.h"
#include "JetReader.h"
#include "JetTestHelper.h"
#include "MessageBoxes.h"
#include "OneBoxShown.h"
#include "TDM.h"
#include "TempDir.h"
#include "V20JetFile.h"
#include "WindowsDatabaseStartup.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <ctime>
#include <gtest/gtest.h>

using namespace zanvoro;

namespace {

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A value as the card database shows it: dates as stored text, yes/no as 1/0, null apart.
QString shown(const QVariant& value) {
    // <null> keeps a null apart from an empty string. Dates take the text form the database
    // stores, and a false Regchk shows as 0.
    if (value.isNull())
        return QStringLiteral("<null>");
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return value.toString();
}

QList<QStringList> rowsOf(const QString& path, const QString& table) {
    DbConnection connection(path);
    // Ordering by rowid gives rows in the order they were added, which matches the order of the
    // source rows.
    QSqlQuery query = connection.run(QStringLiteral("select * from %1 order by rowid").arg(table));
    QList<QStringList> rows;
    while (query.next()) {
        QStringList row;
        for (int i = 0; i < query.record().count(); ++i)
            row << shown(query.value(i));
        rows << row;
    }
    return rows;
}

QList<QStringList> expectedRows(const test::V20Table& table) {
    QList<QStringList> rows;
    for (const QVariantList& values : table.rows) {
        QStringList row;
        for (const QVariant& value : values)
            row << shown(value);
        rows << row;
    }
    return rows;
}

class WindowsDatabaseConversionTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::useBuiltJetHelper();
        MessageBoxes::setScripted(true);
        MessageBoxes::clearShown();
        // locate() gives the database path under the temporary folder, and its folder is created
        // so the Jet file can be written there.
        database = CardDatabase::locate(dir.path());
        QDir().mkpath(QFileInfo(database).absolutePath());
    }
    // Puts the built helper back in case a test replaced it.
    void TearDown() override { test::useBuiltJetHelper(); }

    // As the program starts: before its data module opens the database.
    bool startUp() {
        // The data module object is only constructed, not opened. run() returns true when it
        // converted a database and false otherwise.
        TDM dm(dir.path());
        return WindowsDatabaseStartup::run(dm);
    }

    QStringList databaseFolder() const {
        // Hidden files are listed too, so a leftover temporary file would show up.
        return QDir(QFileInfo(database).absolutePath()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    test::TempDir dir;
    QString database;
};

TEST_F(WindowsDatabaseConversionTest, CarriesEveryValueOverAndKeepsTheOriginal) {
    const QList<test::V20Table> tables = test::V20JetFile::sample();
    test::V20JetFile::write(database, tables);
    const QByteArray original = bytesOf(database);
    ASSERT_TRUE(WindowsDatabaseConversion::isJetFile(database));

    const QString kept = WindowsDatabaseConversion::convertInPlace(database);

    // The original is kept beside the database with .jet appended, byte for byte unchanged.
    EXPECT_EQ(kept, database + QStringLiteral(".jet"));
    EXPECT_EQ(bytesOf(kept), original);
    EXPECT_FALSE(WindowsDatabaseConversion::isJetFile(database));
    EXPECT_EQ(databaseFolder(),
              QStringList({QStringLiteral("NameCardV20.mdb"), QStringLiteral("NameCardV20.mdb.jet")}));
    const QStringList names = {QStringLiteral("NameCard"), QStringLiteral("NoteCard"),
                               QStringLiteral("ClassSet"), QStringLiteral("UserName"),
                               QStringLiteral("BackDate"), QStringLiteral("Zip")};
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(rowsOf(database, names[i]), expectedRows(tables[i])) << names[i].toStdString();
}

TEST_F(WindowsDatabaseConversionTest, ANoteDatedInTheHourTheClocksSkipKeepsItsDate) {
    // Where the local clock jumps from 2:00 to 3:00, a note dated 2:30 that day is no valid local
    // time; the file's date and time of day are still what the note was given.
    struct LocalZone {
        // The current TZ is saved so the destructor can restore it, or unset it if it was never
        // set. tzset() makes the C library take up each change.
        const bool had = qEnvironmentVariableIsSet("TZ");
        const QByteArray before = qgetenv("TZ");
        LocalZone() {
            qputenv("TZ", "America/New_York");
            tzset();
        }
        ~LocalZone() {
            if (had)
                qputenv("TZ", before);
            else
                qunsetenv("TZ");
            tzset();
        }
    } zone;
    QList<test::V20Table> tables = test::V20JetFile::sample();
    // On 2021-03-14 New York's clocks go from 2:00 to 3:00, so 2:30 that day is no local time.
    tables[1].rows.append({1, QDateTime(QDate(2021, 3, 14), QTime(2, 30)), QStringLiteral("夏令时")});
    test::V20JetFile::write(database, tables);

    WindowsDatabaseConversion::convertInPlace(database);

    DbConnection connection(database);
    EXPECT_EQ(connection.scalar(QStringLiteral("select Note_date from NoteCard where Note_Txt = '夏令时'"))
                  .toString(),
              QStringLiteral("2021-03-14 02:30:00"));
}

TEST_F(WindowsDatabaseConversionTest, StartupTellsOnceWhatWasDone) {
    test::V20JetFile::write(database, test::V20JetFile::sample());
    EXPECT_TRUE(startUp());
    ASSERT_EQ(MessageBoxes::shown().size(), 1);
    EXPECT_EQ(MessageBoxes::shown()[0].caption, QStringLiteral("提示"));
    // The message names the kept file, NameCardV20.mdb.jet.
    EXPECT_EQ(MessageBoxes::shown()[0].text,
              WindowsDatabaseStartup::convertedText(QStringLiteral("NameCardV20.mdb.jet")));

    // The next start finds a database of its own and says nothing.
    EXPECT_FALSE(startUp());
    EXPECT_EQ(MessageBoxes::shown().size(), 1);
}

TEST_F(WindowsDatabaseConversionTest, AnOriginalKeptBeforeIsNotOverwritten) {
    QFile earlier(database + QStringLiteral(".jet"));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier original");
    earlier.close();
    test::V20JetFile::write(database, test::V20JetFile::sample());
    // With .jet already taken, the original goes to .jet.2 and the earlier file keeps its
    // contents.
    EXPECT_EQ(WindowsDatabaseConversion::convertInPlace(database), database + QStringLiteral(".jet.2"));
    EXPECT_EQ(bytesOf(database + QStringLiteral(".jet")), QByteArray("earlier original"));
}

// Each case writes a Windows file the conversion must refuse.
struct Refusal {
    const char* what;
    std::function<void(const QString& path)> write;
};

QList<test::V20Table> without(const QString& table) {
    QList<test::V20Table> tables = test::V20JetFile::sample();
    tables.removeIf([&](const test::V20Table& t) { return t.name == table; });
    return tables;
}

// Builds the sample in memory with the Windows password and lets damage edit the bytes, using the
// writer to find page positions. The result is then saved to path.
void damaged(const QString& path,
             const std::function<void(QByteArray&, const test::JetFileWriter&)>& damage) {
    test::JetFileWriter writer(test::V20JetFile::windowsPassword());
    for (const test::V20Table& table : test::V20JetFile::sample())
        writer.addTable(table.name, table.columns, table.rows);
    QByteArray bytes = writer.bytes();
    damage(bytes, writer);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The cases are built once and kept for the rest of the run. "no password" passes an empty,
// non-null text, so its file really has no password.
const std::vector<Refusal>& refusals() {
    static const std::vector<Refusal> cases = {
        {"another password",
         [](const QString& path) {
             test::V20JetFile::write(path, test::V20JetFile::sample(), QStringLiteral("other"));
         }},
        {"no password",
         [](const QString& path) { test::V20JetFile::write(path, test::V20JetFile::sample(), QString("")); }},
        {"a table missing",
         [](const QString& path) { test::V20JetFile::write(path, without(QStringLiteral("Zip"))); }},
        {"a column missing",
         [](const QString& path) {
             // Table 1 is the notes. Its last column, Note_Txt, is dropped from the columns and
             // from every row.
             QList<test::V20Table> tables = test::V20JetFile::sample();
             tables[1].columns.removeLast();
             for (QVariantList& row : tables[1].rows)
                 row.removeLast();
             test::V20JetFile::write(path, tables);
         }},
        {"cut in the middle",
         [](const QString& path) {
             damaged(path,
                     [](QByteArray& bytes, const test::JetFileWriter&) { bytes.truncate(bytes.size() / 2); });
         }},
        {"a damaged table definition",
         [](const QString& path) {
             damaged(path, [](QByteArray& bytes, const test::JetFileWriter& writer) {
                 // The page number of NameCard's definition times the 4096-byte page size gives
                 // its offset, and every byte of that page is inverted.
                 const qsizetype start = qsizetype(writer.definitionPage(QStringLiteral("NameCard"))) * 4096;
                 for (qsizetype i = start; i < start + 4096; ++i)
                     bytes[i] = char(~bytes[i]);
             });
         }},
    };
    return cases;
}

TEST_F(WindowsDatabaseConversionTest, RefusesWhatIsNotAReadableCardDatabaseAndChangesNothing) {
    for (const Refusal& refusal : refusals()) {
        SCOPED_TRACE(refusal.what);
        // The previous case's file is removed first, so each case writes onto an empty place.
        QFile::remove(database);
        refusal.write(database);
        const QByteArray before = bytesOf(database);
        MessageBoxes::clearShown();

        EXPECT_FALSE(startUp());

        EXPECT_EQ(bytesOf(database), before);
        EXPECT_EQ(databaseFolder(), QStringList({QStringLiteral("NameCardV20.mdb")}));
        // Exactly one box must have been shown, and it must carry the refusal text.
        EXPECT_EQ(test::oneBoxShown().text, WindowsDatabaseStartup::refusedText());
        // The program goes on as for any database it cannot open.
        TDM dm(dir.path());
        // A refused file stays a Jet file, and the data module fails to open it with DbError.
        EXPECT_THROW(dm.DataModuleCreate(), DbError);
    }
}

// The reader crashes on the notes, after the cards are written: the half-made database goes.
TEST_F(WindowsDatabaseConversionTest, RefusesWhenTheReaderCrashesHalfWay) {
    test::V20JetFile::write(database, test::V20JetFile::sample());
    const QString helper = dir.file(QStringLiteral("crashing-helper"));
    QFile script(helper);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script kills itself with SIGSEGV when asked for the rows of NoteCard, and hands every
    // other call to the real helper with all its arguments. The real helper's path is read before
    // the script replaces it.
    script.write(
        QStringLiteral(
            "#!/bin/sh\n[ \"$1\" = rows ] && [ \"$3\" = NoteCard ] && kill -SEGV $$\nexec '%1' \"$@\"\n")
            .arg(JetReader::helperProgram())
            .toUtf8());
    script.close();
    // Only the owner may read and run the script.
    script.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    JetReader::setHelperProgram(helper);
    const QByteArray before = bytesOf(database);

    EXPECT_THROW(WindowsDatabaseConversion::convertInPlace(database), AppError);
    // The cards were already written when the crash came, yet the file and the folder must be as
    // they were.
    EXPECT_EQ(bytesOf(database), before);
    EXPECT_EQ(databaseFolder(), QStringList({QStringLiteral("NameCardV20.mdb")}));
}

TEST_F(WindowsDatabaseConversionTest, OurOwnDatabaseIsNotAJetFile) {
    // A database made by the program itself is not taken for a Jet file, so startup converts
    // nothing and shows no box.
    CardDatabase::create(database);
    EXPECT_FALSE(WindowsDatabaseConversion::isJetFile(database));
    EXPECT_FALSE(startUp());
    EXPECT_TRUE(MessageBoxes::shown().isEmpty());
}

} // namespace
