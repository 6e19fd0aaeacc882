// The four export files, written through the export dialog from the card list, read back by
// programs this project did not write (read_exports.py says which and how).
#include "Controls.h"
#include "DBGrid.h"
#include "ExportFixture.h"
#include "FileDialogs.h"
#include "MessageBoxes.h"
#include "TfrmExport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace zanvoro;
using namespace zanvoro::test;

namespace {

// A fixed interpreter path; the test stops early with install instructions when it is missing,
// instead of letting QProcess fail to start.
const QString kPython = QStringLiteral("/usr/bin/python3");

using RealReaders = ExportFixture;

// Opens a fresh export dialog over the main window's DBGrid1 and selects the format index. The
// file name is queued for the scripted save dialog before RzBtnSaveDlg is clicked, because that
// click is what asks for it. Then it exports.
void exportThroughTheDialog(TfrmMain& main, int format, const QString& path) {
    TfrmExport dialog(control<DBGrid>(&main, "DBGrid1"), &main);
    dialog.show();
    dialog.selectFormat(format);
    FileDialogs::setNextFileName(path);
    control<QPushButton>(&dialog, "RzBtnSaveDlg")->click();
    control<QPushButton>(&dialog, "RzBtnOK")->click();
}

// Writes the grid cells as {"cells": [[...], ...]} JSON for the reader script to compare against;
// a failed open stops only this helper, since an ASSERT in a void function just returns from it.
void writeCells(const QList<QStringList>& cells, const QString& path) {
    QJsonArray rows;
    for (const QStringList& row : cells)
        rows.append(QJsonArray::fromStringList(row));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(QJsonObject{{QStringLiteral("cells"), rows}}).toJson());
}

} // namespace

// Format indices 0 to 3 must line up with the extensions list so each file gets its writer's
// suffix. One message box is expected per export, four in all, and the first box's text is
// streamed as context when the count is wrong.
TEST_F(RealReaders, FindTheCardListsCellsInEveryFormat) {
    ASSERT_TRUE(QFile::exists(kPython)) << "install the test packages: scripts/install-deps --tests";
    FileDialogs::setScripted(true);
    const QStringList extensions = {QStringLiteral("xls"), QStringLiteral("txt"), QStringLiteral("htm"),
                                    QStringLiteral("csv")};
    for (int format = 0; format < extensions.size(); ++format)
        exportThroughTheDialog(*main, format, dir.file(QStringLiteral("cards.") + extensions.at(format)));
    ASSERT_EQ(MessageBoxes::shown().size(), 4) << MessageBoxes::shown().first().text.toStdString();
    const QList<QStringList> cells = gridCells();
    ASSERT_EQ(cells.size(), 4); // titles and three cards
    writeCells(cells, dir.file(QStringLiteral("cells.json")));

    QProcess readers;
    readers.setProcessChannelMode(QProcess::MergedChannels);
    // The script gets the folder holding the four exports and cells.json and is allowed up to 300
    // s; its merged output is printed whatever the outcome, so each reader's findings reach the
    // test log.
    readers.start(kPython, {QStringLiteral(ZANVORO_READ_EXPORTS), dir.path()});
    ASSERT_TRUE(readers.waitForFinished(300000)) << "the readers did not finish";
    const QString report = QString::fromUtf8(readers.readAll());
    std::printf("%s", qUtf8Printable(report));
    EXPECT_EQ(readers.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(readers.exitCode(), 0); // the report above says which reader found what
}
