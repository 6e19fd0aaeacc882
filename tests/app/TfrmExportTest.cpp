/*
 * Tests the export dialog over the card grid of the main window that ExportFixture provides. File
 * dialogs are scripted, so each browse returns the queued name, and FileDialogs::requests records
 * what each browse asked for. Browsing with a format selected sets WriterClass and the read-only
 * path box. 导出 writes through that writer, shows one message and accepts, while failures keep the
 * dialog open with a message.
 */
#include "TfrmExport.h"
#include "AppInfo.h"
#include "Controls.h"
#include "DBGrid.h"
#include "ExportFixture.h"
#include "FileDialogs.h"
#include "MessageBoxes.h"
#include "OneBoxShown.h"
#include "TGridExportAsCSV.h"
#include "TGridExportAsHTML.h"
#include "TGridExportAsText.h"
#include "TGridExportAsXLS.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace zanvoro;
using namespace zanvoro::test;

namespace {

class ExportDialog : public ExportFixture {
protected:
    // Scripting is switched on before the dialog exists, so no real file dialog can open during a
    // test.
    void SetUp() override {
        ExportFixture::SetUp();
        FileDialogs::setScripted(true);
        dialog = std::make_unique<TfrmExport>(cardGrid(), main.get());
        dialog->show();
    }
    // The dialog is reset first because it is a child of the main window; if the window were
    // destroyed first it would delete the dialog, and the unique_ptr would then delete it again.
    void TearDown() override {
        dialog.reset();
        ExportFixture::TearDown();
    }

    template <class T> T* the(const char* name) const { return control<T>(dialog.get(), name); }
    QPushButton* button(const char* name) const { return the<QPushButton>(name); }
    QString savePlace() const { return the<QLineEdit>("edtSavePlace")->text(); }

    // Browses with the format selected and the name the user picks (none: the user cancels).
    void browse(const QString& chosen = {}) {
        if (!chosen.isEmpty())
            FileDialogs::setNextFileName(chosen);
        button("RzBtnSaveDlg")->click();
    }
    // Returns an empty array for a file that cannot be opened, so a missing file just fails the
    // startsWith or isEmpty checks.
    QByteArray fileContents(const QString& path) const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Checks the text, caption and icon of the single recorded box, and that it offers only Ok.
    void expectOnlyMessage(const QString& text, const QString& caption, QMessageBox::Icon icon) const {
        const ShownMessage& box = oneBoxShown();
        EXPECT_EQ(box.text, text);
        EXPECT_EQ(box.caption, caption);
        EXPECT_EQ(box.icon, icon);
        EXPECT_EQ(box.buttons, QMessageBox::Ok);
    }

    std::unique_ptr<TfrmExport> dialog;
};

// Shown when 导出 is pressed with no path chosen, captioned 错误 with a critical icon.
const QString kNoFile = QStringLiteral("请正确选择导出文件路径和文件名！");

} // namespace

// Opens with format 0 selected and an empty read-only path box. 浏览 is the default button, so Enter
// browses, and WriterClass stays null until a browse sets it.
TEST_F(ExportDialog, OpensWithTheFirstFormatAndAnEmptyReadOnlyPath) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("导出数据"));
    EXPECT_EQ(dialog->size(), QSize(432, 334));
    EXPECT_EQ(the<QGroupBox>("rgClass")->title(), QStringLiteral("选择导出文件类型"));
    QStringList items;
    for (QAbstractButton* item : the<QButtonGroup>("rgClassItems")->buttons())
        items.append(item->text());
    EXPECT_EQ(items,
              (QStringList{QStringLiteral("Micrsoft Excel电子表格(*.xls)"), QStringLiteral("文本文件(*.txt)"),
                           QStringLiteral("网页文件(*.htm)"), QStringLiteral("CSV文件(*.csv)")}));
    EXPECT_EQ(dialog->selectedFormat(), 0);
    EXPECT_EQ(the<QGroupBox>("grpPlace")->title(), QStringLiteral("导出文件位置"));
    EXPECT_EQ(the<QLabel>("lblPlace")->text(), QStringLiteral("文件保存到"));
    EXPECT_TRUE(the<QLineEdit>("edtSavePlace")->isReadOnly());
    EXPECT_EQ(savePlace(), QString());
    EXPECT_EQ(button("RzBtnSaveDlg")->text(), QStringLiteral("浏 览"));
    EXPECT_TRUE(button("RzBtnSaveDlg")->isDefault());
    EXPECT_EQ(button("RzBtnOK")->text(), QStringLiteral("导 出"));
    EXPECT_EQ(button("RzBtnClose")->text(), QStringLiteral("取消"));
    EXPECT_EQ(button("RzBtnHelp")->text(), QStringLiteral("帮 助"));
    EXPECT_EQ(dialog->WriterClass, nullptr);
}

TEST_F(ExportDialog, ExportingWithoutAFileAsksForOneAndStaysOpen) {
    button("RzBtnOK")->click();
    expectOnlyMessage(kNoFile, QStringLiteral("错误"), QMessageBox::Critical);
    EXPECT_TRUE(dialog->isVisible());
}

// Each case pairs format index i with the filter and default suffix its browse must request, the
// writer class it must select and the bytes its file must start with.
TEST_F(ExportDialog, EachFormatBrowsesWithItsFilterAndExtensionAndWritesItsFormat) {
    struct Case {
        QString filter;
        QString suffix;
        GridExportClass writer;
        QByteArray start;
    };
    const Case cases[] = {
        {QStringLiteral("Micrsoft Excel电子表格(*.xls) (*.XLS)"), QStringLiteral("XLS"),
         GridExportClassOf<TGridExportAsXLS>, QByteArray::fromHex("0908080000001000")},
        {QStringLiteral("文本文件(*.txt) (*.TXT)"), QStringLiteral("TXT"),
         GridExportClassOf<TGridExportAsText>, "\xD0\xD5\xC3\xFB\t"},
        {QStringLiteral("网页文件(*.htm) (*.HTM)"), QStringLiteral("HTM"),
         GridExportClassOf<TGridExportAsHTML>, "<!DOCTYPE HTML PUBLIC"},
        {QStringLiteral("CSV文件(*.csv) (*.CSV)"), QStringLiteral("CSV"), GridExportClassOf<TGridExportAsCSV>,
         "\"\xD0\xD5\xC3\xFB\";"},
    };
    // The files are named .out, so the name's extension cannot pick the writer and only the format
    // index does; a new dialog each round keeps one request per browse.
    for (int i = 0; i < 4; ++i) {
        const Case& c = cases[i];
        TfrmExport frm(cardGrid(), main.get());
        frm.show();
        FileDialogs::setScripted(true);
        MessageBoxes::clearShown();
        const QString path = dir.file(QStringLiteral("cards%1.out").arg(i));
        frm.selectFormat(i);
        FileDialogs::setNextFileName(path);
        control<QPushButton>(&frm, "RzBtnSaveDlg")->click();
        ASSERT_EQ(FileDialogs::requests().size(), 1);
        EXPECT_EQ(FileDialogs::requests().first().filter, c.filter);
        EXPECT_EQ(FileDialogs::requests().first().defaultSuffix, c.suffix);
        EXPECT_EQ(frm.WriterClass, c.writer);
        EXPECT_EQ(control<QLineEdit>(&frm, "edtSavePlace")->text(), path);
        control<QPushButton>(&frm, "RzBtnOK")->click();
        expectOnlyMessage(QStringLiteral("成功输出数据到") + path + QLatin1Char('!'), QStringLiteral("提示"),
                          QMessageBox::NoIcon);
        EXPECT_TRUE(fileContents(path).startsWith(c.start)) << i;
        EXPECT_FALSE(frm.isVisible());
        EXPECT_EQ(frm.result(), QDialog::Accepted);
    }
}

// Switching format clears the path, so 导出 refuses and no file is written for the earlier format.
TEST_F(ExportDialog, ChangingTheFormatEmptiesThePathUntilTheNextBrowse) {
    browse(dir.file(QStringLiteral("a.xls")));
    dialog->selectFormat(3);
    EXPECT_EQ(savePlace(), QString());
    button("RzBtnOK")->click();
    expectOnlyMessage(kNoFile, QStringLiteral("错误"), QMessageBox::Critical);
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("a.xls"))));
}

// A cancelled browse proposes and restores the earlier name, but WriterClass follows the format
// now selected, so a.xls is written as text.
TEST_F(ExportDialog, ACancelledBrowseBringsBackTheEarlierNameWithTheNewFormat) {
    const QString path = dir.file(QStringLiteral("a.xls"));
    browse(path);
    dialog->selectFormat(1);
    browse(); // cancelled
    EXPECT_EQ(FileDialogs::requests().last().proposedName, path);
    EXPECT_EQ(savePlace(), path);
    button("RzBtnOK")->click();
    EXPECT_TRUE(fileContents(path).startsWith("\xD0\xD5\xC3\xFB\t")); // tab-separated text
}

// A name typed into the file dialog before 取消 is not taken: the box shows the earlier browse's
// name (none at first), and 导出 writes that file alone.
TEST_F(ExportDialog, ANameTypedInACancelledDialogIsNotWritten) {
    const QString typed = dir.file(QStringLiteral("typed.xls"));
    FileDialogs::setNextCancelled(typed);
    button("RzBtnSaveDlg")->click();
    EXPECT_EQ(savePlace(), QString());
    button("RzBtnOK")->click();
    expectOnlyMessage(kNoFile, QStringLiteral("错误"), QMessageBox::Critical);

    const QString earlier = dir.file(QStringLiteral("earlier.xls"));
    browse(earlier);
    FileDialogs::setNextCancelled(typed);
    button("RzBtnSaveDlg")->click();
    EXPECT_EQ(savePlace(), earlier);
    button("RzBtnOK")->click();
    EXPECT_FALSE(fileContents(earlier).isEmpty());
    EXPECT_FALSE(QFile::exists(typed));
}

// The 50000-byte file of 'x' is replaced without any question and truncated: no run of 100 x's is
// left, and the file starts as CSV output does.
TEST_F(ExportDialog, AnExistingFileIsReplacedWithoutAQuestion) {
    const QString path = dir.file(QStringLiteral("a.csv"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(50000, 'x'));
    old.close();
    dialog->selectFormat(3);
    browse(path);
    button("RzBtnOK")->click();
    EXPECT_EQ(MessageBoxes::shown().size(), 1); // the success message alone
    EXPECT_FALSE(fileContents(path).contains(QByteArray(100, 'x')));
    EXPECT_TRUE(fileContents(path).startsWith("\"\xD0\xD5\xC3\xFB\";"));
}

// The missing subfolder is not created. The "Cannot create file" text with the path goes to the
// general error display under the application title, and the path stays in the box.
TEST_F(ExportDialog, AFileThatCannotBeCreatedIsReportedAndTheDialogStaysOpen) {
    const QString path = dir.file(QStringLiteral("missing/a.htm"));
    dialog->selectFormat(2);
    browse(path);
    button("RzBtnOK")->click();
    const ShownMessage& box = test::oneBoxShown();
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("Cannot create file \"") + path + QStringLiteral("\". ")));
    EXPECT_EQ(box.caption, appTitle());
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(savePlace(), path);
}

// Help shows nothing and leaves the dialog open, and 取消 rejects it without writing the file,
// although a path was chosen.
TEST_F(ExportDialog, HelpDoesNothingAndCancelWritesNothing) {
    browse(dir.file(QStringLiteral("a.xls")));
    button("RzBtnHelp")->click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(MessageBoxes::shown().isEmpty());
    button("RzBtnClose")->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("a.xls"))));
}

// The command bar opens the dialog modally, so the zero-delay handler runs inside its event loop
// and drives it; opened proves the handler ran at all.
TEST_F(ExportDialog, TheCommandBarOpensTheDialogOnTheCardGrid) {
    const QString path = dir.file(QStringLiteral("cards.csv"));
    const qsizetype dialogs = main->findChildren<TfrmExport*>().size();
    bool opened = false;
    QTimer::singleShot(0, [&] {
        auto* frm = qobject_cast<TfrmExport*>(QApplication::activeModalWidget());
        // A failing ASSERT here returns only from the lambda, leaving opened false, so the check
        // after the click reports it.
        ASSERT_NE(frm, nullptr);
        opened = true;
        EXPECT_EQ(frm->SourceGrid, cardGrid());
        frm->selectFormat(3);
        FileDialogs::setNextFileName(path);
        control<QPushButton>(frm, "RzBtnSaveDlg")->click();
        control<QPushButton>(frm, "RzBtnOK")->click();
    });
    control<QToolButton>(main.get(), "itmExport")->click();
    EXPECT_TRUE(opened);
    EXPECT_EQ(main->findChildren<TfrmExport*>().size(), dialogs); // released when it closed
    EXPECT_EQ(fileContents(path).count("\r\n"), 3);               // titles and three cards
}
