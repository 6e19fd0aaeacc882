/*
 * Runs each card-writing path the program has in turn, through its own window, and after each one
 * checks that the quick search's copy of the cards answers as the engine does. The fixture scripts
 * file dialogs and points the Jet reader at the built helper for each test, then resets the helper
 * when the test ends. A second test checks the copy after a database of the Windows program is
 * converted at start-up, before the data module opens it.
 */
#include "CardTextCheck.h"
#include "CardViewPage.h"
#include "ClassPicker.h"
#include "Controls.h"
#include "DBGrid.h"
#include "DatabaseBackup.h"
#include "FileDialogs.h"
#include "JetReader.h"
#include "JetTestHelper.h"
#include "MainWindowFixture.h"
#include "MessageBoxes.h"
#include "SqlDataset.h"
#include "TTreeUtils.h"
#include "TfrmDuplicates.h"
#include "TfrmSjsj.h"
#include "TreeFillNotifier.h"
#include "V1File.h"
#include "V20JetFile.h"
#include "WindowsDatabaseStartup.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <functional>

using namespace zanvoro;

namespace {

// Every writer of cards the program has, each driven through its own window as a person drives it.
// After each, the quick search's copy must answer as the engine does: no writer tells the copy
// anything, the data module learns of the change by itself.
class CardWriters : public test::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        FileDialogs::setScripted(true);
        test::useBuiltJetHelper();
    }
    // Resets the helper to an empty path before the base fixture tears down.
    void TearDown() override {
        JetReader::setHelperProgram(QString());
        MainWindowFixture::TearDown();
    }

    void pickClassForCurrentCard(const QString& text) {
        the<QPushButton>("RzBtnCardEdit")->click();
        QSignalSpy filled(TreeFillNotifier::of(picker()), &TreeFillNotifier::treeFilled);
        QTest::mouseClick(the<QToolButton>("btn3"), Qt::LeftButton);
        // The fill may already have been signalled during the click, so the wait is needed only if
        // the spy has seen nothing yet.
        ASSERT_TRUE(filled.count() > 0 || filled.wait(5000));
        const auto found = picker()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        test::clickNode(picker(), found.first());
        QTest::mouseDClick(picker()->viewport(), Qt::LeftButton, {},
                           picker()->visualItemRect(found.first()).center());
        // Saving stores the picked class with the card.
        the<QPushButton>("RzBtnCardSave")->click();
    }
};

TEST_F(CardWriters, EveryWriterKeepsTheQuickSearchTrue) {
    // An archive of the cards as they are now, restored after they have changed.
    const QString archive = dir.file(QStringLiteral("cards.KX"));
    DatabaseBackup::copy(dm.databasePath(), archive);
    const QString windowsArchive = dir.file(QStringLiteral("windows.KX"));
    // A second archive, in the Windows program's format, restored by its own writer.
    test::V20JetFile::write(windowsArchive, test::V20JetFile::sample());
    const QString v1 = dir.file(QStringLiteral("v1.mdb"));
    test::V1File v1File;
    // Two cards for the upgrade, one of them with an apostrophe in its name.
    v1File.cards = {test::V1File::card(40, QStringLiteral("赵七")),
                    test::V1File::card(41, QStringLiteral("O'Neil"))};
    v1File.write(v1);

    const std::vector<std::pair<const char*, std::function<void()>>> writers{
        {"a new card", [this] { addCard(QStringLiteral("三丰有限公司")); }},
        {"an edit in the card view",
         [this] {
             cardList()->first();
             the<QPushButton>("RzBtnCardEdit")->click();
             cardList()->setFieldValue(cardList()->fieldIndex(QStringLiteral("Name")),
                                       QStringLiteral("Ann 王"));
             // An empty QVariant clears the Company field.
             cardList()->setFieldValue(cardList()->fieldIndex(QStringLiteral("Company")), QVariant());
             the<QPushButton>("RzBtnCardSave")->click();
         }},
        {"a class picked for a card",
         [this] {
             cardList()->moveTo(4);
             pickClassForCurrentCard(QStringLiteral("重要"));
         }},
        {"删除名片",
         [this] {
             cardList()->moveTo(1);
             MessageBoxes::setNextAnswer(QMessageBox::Yes);
             // The delete command asks first; the scripted Yes confirms it.
             click("itmDeleteCard");
         }},
        {"the grid's delete",
         [this] {
             cardList()->moveTo(2);
             MessageBoxes::setNextAnswer(QMessageBox::Ok);
             QTest::keyClick(cardGrid(), Qt::Key_Delete, Qt::ControlModifier);
         }},
        {"a class deleted with the classes below it", [this] { deleteClass(QStringLiteral("客户")); }},
        {"a restore", [this, &archive] { restoreFrom(archive); }},
        {"a restore of an archive of the Windows program",
         [this, &windowsArchive] { restoreFrom(windowsArchive); }},
        {"the V1.0 upgrade",
         [this, &v1] {
             TfrmSjsj dialog(dm);
             dialog.show();
             FileDialogs::setNextFileName(v1);
             test::control<QPushButton>(&dialog, "ex")->click();
             // The two buttons are clicked in turn, the first taking the scripted file name; the
             // run must end with a success message.
             test::control<QPushButton>(&dialog, "hy")->click();
             ASSERT_EQ(MessageBoxes::shown().last().text, QStringLiteral("数据库升级成功！"));
         }},
        {"a vCard import, matches updated",
         [this] {
             // The first vCard carries the name of a card the V1.0 upgrade brought in, so it
             // matches an existing card.
             importVCards("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:赵七\r\nORG:新有限公司\r\nEND:VCARD\r\n"
                          "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:王小ann\r\nORG:Ltd.\r\nEND:VCARD\r\n");
         }},
        {"a merge of duplicate cards",
         [this] {
             // Two identical cards, 90 and 91, so the duplicate search finds them as one group.
             run(QStringLiteral(
                 "insert into NameCard (ID, Name, Company, Class, ClassName) values (90, '孙八', "
                 "'南山书店', 0, '所有名片'), (91, '孙八', '南山书店', 0, '所有名片')"));
             click("itmFindDuplicates");
             auto* window = main->findChild<TfrmDuplicates*>();
             ASSERT_NE(window, nullptr);
             // Waits up to ten seconds until the window reports it is no longer searching.
             ASSERT_TRUE(QTest::qWaitFor([window] { return !window->isSearching(); }, 10000));
             auto* groups = test::control<QTableView>(window, "lvGroups");
             // Finds the group whose column 2 lists both card numbers.
             const QModelIndexList found = groups->model()->match(groups->model()->index(0, 2),
                                                                  Qt::DisplayRole, QStringLiteral("90、91"));
             ASSERT_EQ(found.size(), 1);
             groups->selectRow(found.first().row());
             // Emitting the signal directly picks the name in row 0, card 90's, for the merged
             // card.
             test::control<QTableWidget>(window, "grdCards")->cellClicked(0, 0); // the name of card 90
             MessageBoxes::setNextAnswer(QMessageBox::Yes);
             test::control<QPushButton>(window, "btnMerge")->click();
             window->close();
             // Merging leaves one of the two cards.
             ASSERT_EQ(count(QStringLiteral("select count(*) from NameCard where ID in (90, 91)")), 1);
         }},
        {"an initialisation", [this] { initialise(); }},
    };
    for (const auto& [what, write] : writers) {
        // A failure is reported with the name of the writer that caused it.
        SCOPED_TRACE(what);
        write();
        test::expectCopyMatchesEngine(dm);
    }
}

// A card database of the Windows program found at start-up is converted before the data module
// opens it; the copy is read from the converted file.
TEST(CardWritersAtStartUp, TheConversionOfAWindowsDatabase) {
    test::useBuiltJetHelper();
    MessageBoxes::setScripted(true);
    test::TempDir dir;
    TDM dm(dir.path());
    // The database's directory is made before the sample is written there.
    QDir().mkpath(QFileInfo(dm.databasePath()).absolutePath());
    test::V20JetFile::write(dm.databasePath(), test::V20JetFile::sample());
    // Converts the file before DataModuleCreate opens it, as the program does at start-up.
    ASSERT_TRUE(WindowsDatabaseStartup::run(dm));
    dm.DataModuleCreate();
    test::expectCopyMatchesEngine(dm);
    JetReader::setHelperProgram(QString());
}

} // namespace
