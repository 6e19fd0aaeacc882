/*
 * Tests the initialisation dialog Tfrmcsh, which after a yes or no question empties NoteCard,
 * NameCard and ClassSet. SetUp logs a BackDate row and opens a card list dataset, then hands both
 * the data module and the dataset to the dialog. initialise scripts the answer to the question
 * before clicking csh. The tests then count the rows in each table and check whether the dataset
 * was closed.
 */
#include "Tfrmcsh.h"
#include "AppInfo.h"
#include "Controls.h"
#include "MaintenanceFixture.h"
#include "MessageBoxes.h"
#include "OneBoxShown.h"
#include "SqlDataset.h"

#include <QPlainTextEdit>
#include <QPushButton>

using namespace zanvoro;

namespace {

class Initialisation : public test::MaintenanceFixture {
protected:
    // The dialog's controls.
    static QPlainTextEdit* Memo1(const QDialog& dialog) {
        return test::control<QPlainTextEdit>(&dialog, "Memo1");
    }
    static QPushButton* csh(const QDialog& dialog) { return test::control<QPushButton>(&dialog, "csh"); }

    void SetUp() override {
        MaintenanceFixture::SetUp();
        // A backup row that initialisation must leave in place.
        run(QStringLiteral("insert into BackDate values ('2026-03-04', '/backups/cards.KX')"));
        // An open card list lets the tests see that Yes closes it, even when the deletes fail, and
        // that No leaves it open.
        cardList = std::make_unique<SqlDataset>(dm.conn);
        cardList->setSql(QStringLiteral("select * from NameCard order by ID"));
        cardList->open();
        dialog = std::make_unique<Tfrmcsh>(dm, *cardList);
        dialog->show();
    }
    int rows(const char* table) {
        return scalar(QStringLiteral("select count(*) from ") + QString::fromLatin1(table)).toInt();
    }
    void initialise(QMessageBox::StandardButton answer) {
        MessageBoxes::setNextAnswer(answer);
        csh(*dialog)->click();
    }

    std::unique_ptr<SqlDataset> cardList;
    std::unique_ptr<Tfrmcsh> dialog;
};

TEST_F(Initialisation, ShowsTheWarning) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("系统维护 - 系统初始化"));
    EXPECT_TRUE(dialog->isModal());
    EXPECT_EQ(
        Memo1(*dialog)->toPlainText().split(QLatin1Char('\n')),
        QStringList({QStringLiteral("    "),
                     QStringLiteral("          系统初始化是清空数据表中所有数据（除密码）,在使用时要小心.建"),
                     QString(), QStringLiteral("议在使用前进行数据备份,以防止误删除数据,造成数据损失.")}));
}

TEST_F(Initialisation, YesEmptiesNotesCardsAndClassesOnly) {
    initialise(QMessageBox::Yes);
    const ShownMessage& question = test::oneBoxShown();
    EXPECT_EQ(question.text, QStringLiteral("确实要进行初始化吗?"));
    EXPECT_EQ(question.caption, QStringLiteral("提示"));
    EXPECT_EQ(question.icon, QMessageBox::NoIcon);
    EXPECT_EQ(question.buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(rows("NoteCard"), 0);
    EXPECT_EQ(rows("NameCard"), 0);
    EXPECT_EQ(rows("ClassSet"), 0);
    EXPECT_EQ(scalar(QStringLiteral("select Passwordchk from UserName")).toString(),
              QStringLiteral("secret"));
    EXPECT_EQ(rows("BackDate"), 1);
    // The regions table is left alone: it still holds the count a new database has.
    EXPECT_EQ(rows("Zip"), 3148);
    EXPECT_FALSE(cardList->isActive());
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(Initialisation, NoChangesNothing) {
    initialise(QMessageBox::No);
    EXPECT_EQ(rows("NoteCard"), 2);
    EXPECT_EQ(rows("NameCard"), 3);
    EXPECT_EQ(rows("ClassSet"), 2);
    EXPECT_TRUE(cardList->isActive());
}

TEST_F(Initialisation, OnEmptyTablesSucceedsSilently) {
    initialise(QMessageBox::Yes);
    initialise(QMessageBox::Yes);
    // Only the two questions are shown: emptying tables that are already empty raises no error.
    EXPECT_EQ(MessageBoxes::shown().size(), 2);
    EXPECT_EQ(rows("NameCard"), 0);
}

TEST_F(Initialisation, AFailureInTheMiddleDeletesNothing) {
    // Aborts any delete from NameCard; the notes and classes below keep their rows too, so the
    // deletes succeed or fail together.
    run(QStringLiteral("create trigger keep_cards before delete on NameCard begin select raise(abort, "
                       "'cards are kept'); end"));
    initialise(QMessageBox::Yes);
    ASSERT_EQ(MessageBoxes::shown().size(), 2);
    const ShownMessage& error = MessageBoxes::shown().last();
    // The error box carries the trigger's own message.
    EXPECT_TRUE(error.text.contains(QStringLiteral("cards are kept"))) << error.text.toStdString();
    EXPECT_EQ(error.caption, appTitle());
    EXPECT_EQ(error.icon, QMessageBox::Critical);
    EXPECT_EQ(rows("NoteCard"), 2);
    EXPECT_EQ(rows("NameCard"), 3);
    EXPECT_EQ(rows("ClassSet"), 2);
    EXPECT_FALSE(cardList->isActive());
}

} // namespace
