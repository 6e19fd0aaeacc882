/*
 * Tests ExportGridToFile across the four export formats. The helpers write seed files, read
 * results back, and turn the error an export raises into a comparable message. The checks cover: a
 * whole-file replacement matching what the same writer produces in memory, messages for files that
 * cannot be created or written, an unchanged older file and no leftover file after a failure,
 * new-file permissions, and the spreadsheet's row and cell-size limits.
 */
#include "ExportGridToFile.h"
#include "AppError.h"
#include "DbError.h"
#include "ExportSamples.h"
#include "SmallDisk.h"
#include "TGridExportAsCSV.h"
#include "TGridExportAsHTML.h"
#include "TGridExportAsText.h"
#include "TGridExportAsXLS.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

using namespace zanvoro;
using namespace zanvoro::test;

namespace {

// One factory per format, so a loop can apply the same checks to each writer.
const GridExportClass kWriters[] = {GridExportClassOf<TGridExportAsXLS>, GridExportClassOf<TGridExportAsText>,
                                    GridExportClassOf<TGridExportAsHTML>,
                                    GridExportClassOf<TGridExportAsCSV>};

// A file that cannot be opened reads as "(no file)" rather than as empty. A missing file therefore
// never matches empty expected contents.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
}

void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The message of the error the export raises; empty when it raises none.
QString failure(GridExportClass writer, const GridDescription& grid, ExportRowSource& rows,
                const QString& path) {
    // Only AppError is turned into a message. Any other exception escapes and fails the test.
    try {
        ExportGridToFile(writer, grid, rows, path);
    } catch (const AppError& error) {
        return error.message();
    }
    return {};
}

// Rows of a single cell "x", enough to push a writer past a limit or well into its output.
QList<QVariantList> manyRows(int count) {
    return QList<QVariantList>(count, QVariantList{QStringLiteral("x")});
}

} // namespace

// Seeding 100000 bytes of 'z' before each format means any leftover tail from the old file would
// show up in the comparison. The final listing shows no temporary file was left in the folder.
TEST(ExportGridToFile, ReplacesAnExistingFileWholeForEveryFormat) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("cards.out"));
    for (const GridExportClass writer : kWriters) {
        write(path, QByteArray(100000, 'z'));
        TableRows rows({onlyName(QStringLiteral("张三"))});
        ExportGridToFile(writer, cardGrid(), rows, path);
        EXPECT_EQ(contents(path), exported(writer, cardGrid(), {onlyName(QStringLiteral("张三"))}));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("cards.out")});
}

// Covers two paths that cannot be created: one inside a folder that does not exist, and one that
// is itself a folder. The message must start with the quoted full path and add a reason after it.
TEST(ExportGridToFile, AFileThatCannotBeCreatedIsNamedWithItsFullPathAndTheReason) {
    TempDir dir;
    const QString missing = dir.file(QStringLiteral("no such folder/cards.csv"));
    const QString folder = dir.file(QStringLiteral("a folder"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString& path : {missing, folder}) {
        TableRows rows({});
        const QString message = failure(GridExportClassOf<TGridExportAsCSV>, cardGrid(), rows, path);
        const QString start = QStringLiteral("Cannot create file \"") + path + QStringLiteral("\". ");
        EXPECT_TRUE(message.startsWith(start)) << message.toStdString();
        EXPECT_GT(message.size(), start.size()) << "no reason given";
    }
    EXPECT_FALSE(QFile::exists(missing));
}

// The row source throws at row 90000 of 100000, once over an existing file and once for a new
// path. The error's own text must come through. The older file must stay intact and, counting
// hidden files too, nothing else may be left in the folder.
TEST(ExportGridToFile, AnErrorWhileWritingLeavesTheOlderFileAsItWasAndNoTemporaryFile) {
    TempDir dir;
    const QString older = dir.file(QStringLiteral("older.txt"));
    const QString fresh = dir.file(QStringLiteral("fresh.txt"));
    write(older, "older contents");
    for (const QString& path : {older, fresh}) {
        TableRows rows(manyRows(100000));
        rows.failAt(90000, [] { throw DbError(QStringLiteral("disk I/O error")); });
        EXPECT_EQ(failure(GridExportClassOf<TGridExportAsText>, cardGrid(), rows, path),
                  QStringLiteral("disk I/O error"));
    }
    EXPECT_EQ(contents(older), "older contents");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("older.txt")});
}

// Compares against a file made with plain QFile, so the export must not give its output stricter
// or looser permissions than that.
TEST(ExportGridToFile, ANewFileGetsTheUsualPermissionsOfANewFile) {
    TempDir dir;
    const QString plain = dir.file(QStringLiteral("plain"));
    write(plain, "x");
    const QString path = dir.file(QStringLiteral("cards.htm"));
    TableRows rows({});
    ExportGridToFile(GridExportClassOf<TGridExportAsHTML>, cardGrid(), rows, path);
    EXPECT_EQ(QFile::permissions(path), QFile::permissions(plain));
}

// With titles shown, the title row takes one of the 65536 rows, so 65535 data rows fit and 65536
// are refused. Without titles, 65536 fit and 65537 are refused. A refusal must name the row count
// and leave the seeded "older" file untouched.
TEST(ExportGridToFile, ASpreadsheetTakesAtMost65535RowsUnderItsTitlesAndRefusesMoreBeforeTheFileIsMade) {
    struct Case {
        bool titles;
        int rows;
        bool refused;
    };
    const Case cases[] = {
        {true, 65535, false}, {true, 65536, true}, {false, 65536, false}, {false, 65537, true}};
    TempDir dir;
    for (const Case& c : cases) {
        const QString path = dir.file(QStringLiteral("cards.xls"));
        write(path, "older");
        GridDescription grid = cardGrid();
        grid.columns = grid.columns.mid(0, 1);
        grid.showTitles = c.titles;
        TableRows rows(manyRows(c.rows));
        const QString message = failure(GridExportClassOf<TGridExportAsXLS>, grid, rows, path);
        if (c.refused) {
            EXPECT_TRUE(message.contains(QString::number(c.rows))) << message.toStdString();
            EXPECT_EQ(contents(path), "older");
        } else {
            EXPECT_EQ(message, QString());
            const QByteArray file = contents(path);
            // The last cell (a LABEL of one byte before EOF) sits in row 65535, a worksheet's last.
            EXPECT_EQ(file.mid(file.size() - 4 - 9, 4), QByteArray::fromHex("FFFF0000"));
        }
    }
}

// The first case uses exactly kMaxLabelBytes single 'a' characters, the largest cell that must
// pass. The second must be refused.
TEST(ExportGridToFile, ASpreadsheetCellTooLongForItsRecordIsRefused) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("cards.xls"));
    GridDescription grid = cardGrid();
    grid.columns = grid.columns.mid(0, 1);
    TableRows fits({{QString(TGridExportAsXLS::kMaxLabelBytes, QLatin1Char('a'))}});
    EXPECT_EQ(failure(GridExportClassOf<TGridExportAsXLS>, grid, fits, path), QString());
    TableRows tooLong({{QString(TGridExportAsXLS::kMaxLabelBytes / 2 + 1, QChar(0x5F20))}}); // 张
    EXPECT_NE(failure(GridExportClassOf<TGridExportAsXLS>, grid, tooLong, path), QString());
    // BOF, the code page, the title's LABEL, the longest LABEL, EOF.
    EXPECT_EQ(contents(path).size(), 12 + 6 + 16 + 12 + TGridExportAsXLS::kMaxLabelBytes + 4);
}

// Each case mounts a 256 KiB disk and fills it until room bytes remain, skipping the test when no
// such disk can be mounted. Every format must report the system's own no-space text after the
// quoted path, and leave only the filler file.
TEST(ExportGridToFile, AFullDiskIsReportedWithTheSystemsOwnCauseAndLeavesNothingBehind) {
    struct Case {
        const char* when;
        qint64 room; // bytes left on the disk
        int rows;
    };
    // Many rows fill the disk while they are written; a few fill it only when the file is finished.
    const Case cases[] = {{"while the rows are written", 64 * 1024, 20000},
                          {"when the file is finished", 0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        SmallDisk disk(256 * 1024);
        if (!disk.mounted())
            GTEST_SKIP() << qPrintable(disk.reason());
        disk.fill(c.room);
        for (const GridExportClass writer : kWriters) {
            const QString path = disk.file(QStringLiteral("cards.out"));
            TableRows rows(QList<QVariantList>(c.rows, onlyName(QStringLiteral("张三"))));
            const QString message = failure(writer, cardGrid(), rows, path);
            EXPECT_EQ(message, QStringLiteral("Cannot write file \"") + path + QStringLiteral("\". ") +
                                   QString::fromLocal8Bit(std::strerror(ENOSPC)));
            EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
                      QStringList{QStringLiteral("filler")});
        }
    }
}
