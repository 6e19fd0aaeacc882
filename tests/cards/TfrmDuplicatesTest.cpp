// The window that finds duplicate cards: the groups it lists, the values it takes first, and what
// 合并 and 忽略 leave in the database.
#include "TfrmDuplicates.h"
#include "CardsFixture.h"
#include "Controls.h"
#include "DuplicateSearch.h"
#include "MessageBoxes.h"
#include "OneBoxShown.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using namespace zanvoro;
using zanvoro::test::CardsFixture;
using zanvoro::test::control;

namespace {

// Five cards make two duplicate groups and one card on its own; the notes on cards 1 and 3 show
// whether a merge keeps both.
class DuplicatesWindowTest : public CardsFixture {
protected:
    DuplicatesWindowTest() {
        // 1 and 3: one person by the mobile; 4 and 5: one person by the company; 2: nobody else.
        person(1, "张三", "旧公司", "13800138000", "zhang@old.com");
        person(2, "李四", "旧公司", "13900000000", "li@old.com");
        // Written differently from card 1's mobile, yet the expected group joins the two cards by
        // it.
        person(3, "张三", "新公司", "+86 138 0013 8000", "无");
        person(4, "王五", "海风贸易", "无", "无");
        person(5, "王五", "海风贸易", "13700000000", "无");
        note(1, "初次拜访");
        note(3, "回访");
    }
    // Every card is filed under class 0 and the root class name.
    void person(int id, const char* name, const char* company, const char* mobile, const char* email) {
        addCard({{QStringLiteral("ID"), id},
                 {QStringLiteral("Name"), QString::fromUtf8(name)},
                 {QStringLiteral("Company"), QString::fromUtf8(company)},
                 {QStringLiteral("Mobile"), QString::fromUtf8(mobile)},
                 {QStringLiteral("Email"), QString::fromUtf8(email)},
                 {QStringLiteral("Class"), 0},
                 {QStringLiteral("ClassName"), QStringLiteral("所有名片")}});
    }
    void note(int card, const char* text) {
        dm.conn.exec(QStringLiteral("insert into NoteCard (Card_ID, Note_date, Note_Txt) values (:ID, "
                                    "'2024-05-01 09:30:00', :Text)"),
                     {{QStringLiteral("ID"), card}, {QStringLiteral("Text"), QString::fromUtf8(text)}});
    }
    // Opens the window and waits until its search has ended.
    void open() {
        window = std::make_unique<TfrmDuplicates>(dm, nullptr);
        window->show();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !window->isSearching(); }, 10000));
    }
    template <class T> T* the(const char* name) const { return control<T>(window.get(), name); }
    // The groups as listed: each row's cells joined by "|".
    QStringList groups() const {
        const QAbstractItemModel* model = the<QTableView>("lvGroups")->model();
        QStringList rows;
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < model->columnCount(); ++c)
                cells.append(model->index(r, c).data().toString());
            rows.append(cells.join(QLatin1Char('|')));
        }
        return rows;
    }
    // Finds a row by its vertical header; a missing title records a failure and falls back to row
    // 0 so that the test can go on.
    int sheetRow(const char* title) const {
        const QTableWidget* sheet = the<QTableWidget>("grdCards");
        for (int r = 0; r < sheet->rowCount(); ++r)
            if (sheet->verticalHeaderItem(r)->text() == QString::fromUtf8(title))
                return r;
        ADD_FAILURE() << "no row " << title;
        return 0;
    }
    // The column whose value the row takes, by its header ("名片 3").
    QString chosen(const char* title) const {
        const QTableWidget* sheet = the<QTableWidget>("grdCards");
        const int row = sheetRow(title);
        // A cell counts only when it is both checked and user-checkable.
        for (int c = 0; c < sheet->columnCount(); ++c)
            if (sheet->item(row, c)->checkState() == Qt::Checked &&
                sheet->item(row, c)->flags().testFlag(Qt::ItemIsUserCheckable))
                return sheet->horizontalHeaderItem(c)->text();
        return {};
    }
    // Clicks the centre of the cell in the viewport, as a user would.
    void clickCell(const char* title, int column) {
        QTableWidget* sheet = the<QTableWidget>("grdCards");
        const QRect cell = sheet->visualItemRect(sheet->item(sheetRow(title), column));
        QTest::mouseClick(sheet->viewport(), Qt::LeftButton, {}, cell.center());
    }

    std::unique_ptr<TfrmDuplicates> window;
};

// Expected group rows: name, card count, card numbers and the reason.
const QString kByContact = QStringLiteral("张三|2|1、3|姓名相同，电话号码或Email地址也相同");
const QString kByCompany = QStringLiteral("王五|2|4、5|姓名相同，公司名称也相同");

TEST_F(DuplicatesWindowTest, ListsTheGroupsStrongestFirstAndOpensTheFirstWithTheValuesTakenFirst) {
    open();
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(groups(), (QStringList{kByContact, kByCompany}));
    EXPECT_EQ(the<QLabel>("lblStatus")->text(),
              QStringLiteral("共找到2组可能重复的名片，点击一组对比它的名片。"));
    const QTableWidget* sheet = the<QTableWidget>("grdCards");
    // The two cards of the group, then the merged result.
    ASSERT_EQ(sheet->columnCount(), 3);
    EXPECT_EQ(sheet->horizontalHeaderItem(0)->text(), QStringLiteral("名片 1"));
    EXPECT_EQ(sheet->horizontalHeaderItem(2)->text(), QStringLiteral("合并后"));
    // The value that is filled; of two, the higher card's.
    EXPECT_EQ(chosen("公司名称"), QStringLiteral("名片 3"));
    EXPECT_EQ(chosen("Email地址"), QStringLiteral("名片 1"));
    // Card 1's e-mail is taken because card 3 holds only "无". The kept number is the higher card,
    // 3, and the merged column counts both notes.
    EXPECT_EQ(chosen("保留编号"), QStringLiteral("名片 3"));
    EXPECT_EQ(sheet->item(sheetRow("Email地址"), 2)->text(), QStringLiteral("zhang@old.com"));
    EXPECT_EQ(sheet->item(sheetRow("记事"), 2)->text(), QStringLiteral("2条"));
}

TEST_F(DuplicatesWindowTest, MergeKeepsOneCardWithTheValuesPickedAndEveryNote) {
    open();
    // Replaces the default choice, card 3's company, with card 1's.
    clickCell("公司名称", 0); // 旧公司 of card 1
    EXPECT_EQ(chosen("公司名称"), QStringLiteral("名片 1"));
    const QSignalSpy merged(window.get(), &TfrmDuplicates::merged);
    // Answers Yes to the confirmation box the merge shows.
    MessageBoxes::setNextAnswer(QMessageBox::Yes);
    QTest::mouseClick(the<QPushButton>("btnMerge"), Qt::LeftButton);

    const ShownMessage& box = test::oneBoxShown();
    EXPECT_EQ(box.text, QStringLiteral("您真的要把这 2 张名片合并成一张吗？"));
    EXPECT_EQ(merged.count(), 1);
    // Card 1 is gone and card 3 is kept; its mobile stays card 3's, since that row was not
    // changed.
    EXPECT_EQ(cardNumbers(), (QList<int>{2, 3, 4, 5}));
    const QVariantMap kept = card(3);
    EXPECT_EQ(kept.value(QStringLiteral("Company")).toString(), QStringLiteral("旧公司"));
    EXPECT_EQ(kept.value(QStringLiteral("Email")).toString(), QStringLiteral("zhang@old.com"));
    EXPECT_EQ(kept.value(QStringLiteral("Mobile")).toString(), QStringLiteral("+86 138 0013 8000"));
    // Card 1's note has moved to card 3, so both notes now belong to the kept card.
    EXPECT_EQ(dm.conn.scalar(QStringLiteral("select group_concat(Note_Txt) from NoteCard where Card_ID = 3"))
                  .toString(),
              QStringLiteral("初次拜访,回访"));
    // The next group takes its place.
    EXPECT_EQ(groups(), QStringList{kByCompany});
    EXPECT_EQ(the<QTableWidget>("grdCards")->horizontalHeaderItem(0)->text(), QStringLiteral("名片 4"));
}

// A No leaves every card and both groups.
TEST_F(DuplicatesWindowTest, ANoToTheQuestionMergesNothing) {
    open();
    MessageBoxes::setNextAnswer(QMessageBox::No);
    QTest::mouseClick(the<QPushButton>("btnMerge"), Qt::LeftButton);
    EXPECT_EQ(cardNumbers(), (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(groups(), (QStringList{kByContact, kByCompany}));
}

TEST_F(DuplicatesWindowTest, AnIgnoredGroupStaysHiddenWhenTheWindowIsOpenedAgain) {
    open();
    // Ignoring hides the first group without deleting any card.
    QTest::mouseClick(the<QPushButton>("btnIgnore"), Qt::LeftButton);
    EXPECT_EQ(groups(), QStringList{kByCompany});
    EXPECT_EQ(cardNumbers(), (QList<int>{1, 2, 3, 4, 5}));
    // Reopening shows that the ignore lasts beyond this window.
    window.reset();
    open();
    EXPECT_EQ(groups(), QStringList{kByCompany});
    // A card more of that person is news: the group shows again.
    person(6, "张三", "无", "13800138000", "无");
    window.reset();
    open();
    EXPECT_EQ(groups(), (QStringList{QStringLiteral("张三|3|1、3、6|姓名相同，电话号码或Email地址也相同"),
                                     kByCompany}));
}

TEST_F(DuplicatesWindowTest, SearchesInTheBackgroundShowingItsProgressAndStopsWhenClosed) {
    // Adds 29991 cards, IDs 10 to 30000, each with its own name and mobile so they form no group;
    // with the five fixture cards that makes 29996.
    dm.conn.exec(
        QStringLiteral("with recursive n(i) as (select 10 union all select i + 1 from n where i < 30000) "
                       "insert into NameCard (ID, Name, Mobile) select i, '路人' || i, '139' || i from n"));
    window = std::make_unique<TfrmDuplicates>(dm, nullptr);
    // The spy is attached to the window's search object, found as a child, before the search ends.
    const QSignalSpy progressed(window->findChild<DuplicateSearch*>(), &DuplicateSearch::progressed);
    EXPECT_TRUE(window->isSearching());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !window->isSearching(); }, 20000));
    ASSERT_GE(progressed.count(), 1);
    // Both values of the last report equal the card count, 29996.
    EXPECT_EQ(progressed.last().at(0).toLongLong(), 29996);
    EXPECT_EQ(progressed.last().at(1).toLongLong(), 29996);
    EXPECT_EQ(the<QProgressBar>("ProBar1")->value(), the<QProgressBar>("ProBar1")->maximum());
    EXPECT_EQ(groups(), (QStringList{kByContact, kByCompany}));

    // Closed while it searches: the search stops, and nothing comes after.
    window = std::make_unique<TfrmDuplicates>(dm, nullptr);
    EXPECT_TRUE(window->isSearching());
    window.reset();
    // Lets any queued event from the stopped search be delivered after the window is gone.
    QCoreApplication::processEvents();
}

TEST_F(DuplicatesWindowTest, SaysSoWhenThereAreNone) {
    // Removing cards 3 and 5 leaves every name alone, so no group is found and both action buttons
    // are disabled.
    dm.conn.exec(QStringLiteral("delete from NameCard where ID in (3, 5)"));
    open();
    EXPECT_TRUE(groups().isEmpty());
    EXPECT_EQ(the<QLabel>("lblStatus")->text(), QStringLiteral("没有找到重复的名片。"));
    EXPECT_FALSE(the<QPushButton>("btnMerge")->isEnabled());
    EXPECT_FALSE(the<QPushButton>("btnIgnore")->isEnabled());
}

} // namespace
