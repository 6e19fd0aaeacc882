#include "MessageBoxes.h"
#include "SqlDataset.h"
#include "TDM.h"
#include "TempDir.h"
#include "TfrmLogin.h"
#include "TfrmMain.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <gtest/gtest.h>

using namespace zanvoro;
using zanvoro::test::TempDir;

namespace {

// Answers the login dialog that the main window shows modally at its first showing.
void answerLogin(std::function<void(TfrmLogin&)> answer)
{
    QTimer::singleShot(0, [answer] {
        auto* login = qobject_cast<TfrmLogin*>(QApplication::activeModalWidget());
        ASSERT_NE(login, nullptr);
        answer(*login);
    });
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dm.DataModuleCreate();
        dm.conn.exec(QStringLiteral("insert into NameCard (ID, Name) values (2, 'Bob')"));
        dm.conn.exec(QStringLiteral("insert into NameCard (ID, Name) values (1, 'Ann')"));
        MessageBoxes::clearShown();
    }

    TempDir dir;
    TDM dm{dir.path()};
};

} // namespace

TEST_F(MainWindowTest, AsksForThePasswordOnceThenListsAllCardsByNumber)
{
    TfrmMain main(dm);
    EXPECT_TRUE(main.FirstShow);
    answerLogin([](TfrmLogin& login) { login.RzBtnOk->click(); });
    ASSERT_TRUE(main.ShowWindow());
    EXPECT_TRUE(main.isVisible());
    EXPECT_FALSE(main.FirstShow);
    EXPECT_EQ(main.qryCardList->sql(), QStringLiteral("select * from NameCard order by ID"));
    ASSERT_EQ(main.DBGrid1->model()->rowCount(), 2);
    EXPECT_EQ(main.DBGrid1->model()->index(0, 0).data().toString(), QStringLiteral("Ann"));

    // A later showing lists all cards again without asking.
    main.qryCardList->setSql(QStringLiteral("select * from NameCard where ID = 2"));
    main.qryCardList->open();
    main.hide();
    ASSERT_TRUE(main.ShowWindow());
    EXPECT_EQ(main.DBGrid1->model()->rowCount(), 2);
}

TEST_F(MainWindowTest, EndingTheProgramAtTheLoginNeverShowsTheWindow)
{
    TfrmMain main(dm);
    answerLogin([](TfrmLogin& login) { login.RzBtnExit->click(); });
    EXPECT_FALSE(main.ShowWindow());
    EXPECT_FALSE(main.isVisible());
    EXPECT_TRUE(main.FirstShow);
}

TEST_F(MainWindowTest, ShowsTheDatabasePathAndTheClock)
{
    TfrmMain main(dm);
    EXPECT_TRUE(main.statusPath->text().endsWith(QStringLiteral("/DataBase/NameCardV20.mdb")));
    EXPECT_TRUE(main.statusClock->text().startsWith(QStringLiteral("今天是:")));
    EXPECT_TRUE(main.statusClock->text().contains(QStringLiteral("  现在时间为：")));
}
