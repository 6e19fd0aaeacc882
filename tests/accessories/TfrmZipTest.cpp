/*
 * Tests the postal and area code lookup against a temporary database whose Zip table is replaced
 * by seven rows. Each test builds a fresh data module and dialog, waits for the dialog to become
 * active, and first drops recorded message boxes, so MessageBoxes::shown() holds only that test's
 * boxes. The helpers search through the key combo and edit, read the list's IDs and the four
 * result fields, and query the table directly. This tells what is stored apart from what is only
 * shown.
 */
#include "TfrmZip.h"

#include "Controls.h"
#include "DBEdit.h"
#include "MessageBoxes.h"
#include "OneBoxShown.h"
#include "SqlDataset.h"
#include "TDBGrid3D.h"
#include "TDM.h"
#include "TempDir.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace zanvoro;
using zanvoro::test::control;
using zanvoro::test::TempDir;

namespace {

// A few regions in place of the shipped table, with empty (null) columns, a quote, and a "%" and
// an "_" in the postal codes.
//   ID  地区名称  所属  邮政编码  电话区号
//   1   杭州市    浙江  310000    0571
//   2   西湖区    浙江  310013    0571
//   3   宁波市    浙江  315000    0574
//   4   南京市    江苏  210000    025
//   5   新区      null  100_01    null
//   6   O'Hare    测试  100%00    0100
//   7   null      江苏  null      0510
class ZipLookup : public ::testing::Test {
protected:
    void SetUp() override {
        dm.DataModuleCreate();
        // Emptying the table first leaves only the rows listed above, whatever the new database
        // held.
        dm.conn.exec(QStringLiteral("delete from Zip"));
        dm.conn.exec(QStringLiteral(
            "insert into Zip (ID, 地区名称, 所属, 邮政编码, 电话区号) values"
            " (1, '杭州市', '浙江', '310000', '0571'), (2, '西湖区', '浙江', '310013', '0571'),"
            " (3, '宁波市', '浙江', '315000', '0574'), (4, '南京市', '江苏', '210000', '025'),"
            " (5, '新区', null, '100_01', null), (6, 'O''Hare', '测试', '100%00', '0100'),"
            " (7, null, '江苏', null, '0510')"));
        // Drops boxes recorded by earlier tests before the dialog can show any.
        MessageBoxes::clearShown();
        dialog = std::make_unique<TfrmZip>(dm);
        dialog->show();
        dialog->activateWindow();
        // Key clicks and focus checks need the dialog to be the active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }

    template <class T> T* the(const char* name) const { return control<T>(dialog.get(), name); }
    TDBGrid3D* regionList() const { return the<TDBGrid3D>("DBG3D1"); }
    SqlDataset* regions() const { return the<SqlDataset>("qryZip"); }

    // The numbers of the rows the list shows, top to bottom.
    QList<int> listed() const {
        const QAbstractItemModel* model = regionList()->model();
        QList<int> ids;
        for (int row = 0; row < model->rowCount(); ++row)
            ids.append(model->index(row, 0).data().toInt());
        return ids;
    }

    // The four result fields: province, region, postal code, area code.
    QStringList results() const {
        return {the<DBEdit>("dbedtProvince")->text(), the<DBEdit>("dbedtRegion")->text(),
                the<DBEdit>("dbedtZip")->text(), the<DBEdit>("dbedtAreaCode")->text()};
    }

    // Picks the column, then changes the value to the one given (a change is what searches).
    void search(const QString& item, const QString& value) {
        the<QComboBox>("cbbKey")->setCurrentText(item);
        // The tab in between makes the next setText a change even when the value equals the old
        // text. No seeded row holds a tab.
        the<QLineEdit>("edtKey")->setText(QStringLiteral("\t"));
        the<QLineEdit>("edtKey")->setText(value);
    }

    QVariant stored(int id, const QString& column) {
        QSqlQuery query(dm.conn.database());
        // The column name is put into the SQL as it is; callers pass only fixed column names.
        query.exec(QStringLiteral("select ") + column + QStringLiteral(" from Zip where ID = ") +
                   QString::number(id));
        // An invalid QVariant means no row has that ID.
        return query.next() ? query.value(0) : QVariant();
    }

    int rowsStored() {
        QSqlQuery query(dm.conn.database());
        query.exec(QStringLiteral("select count(*) from Zip"));
        // -1 when the count query gives no row.
        return query.next() ? query.value(0).toInt() : -1;
    }

    void wheel(int delta) {
        QWidget* viewport = regionList()->viewport();
        const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
        // No pixel delta and a purely vertical angle delta, sent to the viewport, which receives
        // the grid's wheel input.
        QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    }

    // Types text into the list's cell through the cell editor, as a user does, and confirms it.
    void typeIntoCell(int row, int column, const QString& text) {
        TDBGrid3D* grid = regionList();
        // The grid needs the focus for F2 to open the cell editor. The editor then takes the
        // focus, which is how it is found.
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(row, column));
        QTest::keyClick(grid, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the editor hands its text over once the key is handled
    }

    TempDir dir;
    // Declared after dir, so the directory exists before the data module opens its database there
    // and outlives it.
    TDM dm{dir.path()};
    // Declared last, so the dialog is destroyed before the data module it uses.
    std::unique_ptr<TfrmZip> dialog;
};

} // namespace

TEST_F(ZipLookup, OpensOnTheWholeTableWithTheFirstRegionShown) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("邮编区号查询"));
    EXPECT_EQ(dialog->size(), QSize(396, 342));
    EXPECT_EQ(listed(), (QList<int>{1, 2, 3, 4, 5, 6, 7})); // rows with empty columns too
    EXPECT_EQ(results(), (QStringList{"浙江", "杭州市", "310000", "0571"}));
    QStringList items;
    for (int i = 0; i < the<QComboBox>("cbbKey")->count(); ++i)
        items.append(the<QComboBox>("cbbKey")->itemText(i));
    // The fourth item's text differs from the column it searches; the search cases show which
    // column that is.
    EXPECT_EQ(items, (QStringList{"地区名称", "所属", "邮政编码", "电话号码"}));
    EXPECT_EQ(the<QComboBox>("cbbKey")->currentIndex(), 0);
    EXPECT_FALSE(the<QComboBox>("cbbKey")->isEditable());
    // The search field has the focus as soon as the dialog opens.
    EXPECT_EQ(QApplication::focusWidget(), the<QLineEdit>("edtKey"));

    const QAbstractItemModel* model = regionList()->model();
    const QStringList titles = {"编号", "地区名称", "所属", "邮政编码", "电话区号"};
    const QList<int> widths = {30, 100, 60, 80, 80};
    ASSERT_EQ(model->columnCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(model->headerData(i, Qt::Horizontal).toString(), titles.at(i));
        EXPECT_EQ(regionList()->columnWidth(i), widths.at(i));
    }
}

TEST_F(ZipLookup, ASearchListsTheRowsWhoseChosenColumnHoldsTheValue) {
    const struct {
        const char* item;
        const char* value;
        QList<int> ids;
    } cases[] = {
        {"地区名称", "市", {1, 3, 4}},
        {"所属", "浙江", {1, 2, 3}},
        {"邮政编码", "3100", {1, 2}},
        {"电话号码", "571", {1, 2}}, // the item searches the area code column
        {"电话号码", "0", {1, 2, 3, 4, 6, 7}},
        // An empty value lists every row whose column is not empty: a null drops out.
        {"地区名称", "", {1, 2, 3, 4, 5, 6}},
        {"所属", "", {1, 2, 3, 4, 6, 7}},
        {"电话号码", "", {1, 2, 3, 4, 6, 7}},
        // "%" and "_" are wildcards; a quote is searched for as it is.
        {"邮政编码", "%", {1, 2, 3, 4, 5, 6}},
        {"邮政编码", "0_0", {1, 3, 4, 5, 6}},
        {"地区名称", "O'H", {6}},
        {"地区名称", "o'h", {6}}, // ASCII letters match in either case
        {"地区名称", "'", {6}},
    };
    for (const auto& c : cases) {
        search(QString::fromUtf8(c.item), QString::fromUtf8(c.value));
        EXPECT_EQ(listed(), c.ids) << c.item << " " << c.value;
    }
    // None of these searches showed a box, including those with a quote or a wildcard.
    EXPECT_TRUE(MessageBoxes::shown().isEmpty());
}

TEST_F(ZipLookup, AfterASearchTheFirstRowFoundIsShownInTheResultFields) {
    search(QStringLiteral("所属"), QStringLiteral("江苏"));
    EXPECT_EQ(listed(), (QList<int>{4, 7}));
    EXPECT_EQ(results(), (QStringList{"江苏", "南京市", "210000", "025"}));
    // The first row found, ID 4, is the current one.
    EXPECT_EQ(regions()->currentRow(), 0);
}

TEST_F(ZipLookup, AValueThatMatchesNothingEmptiesTheListAndTheResultFields) {
    search(QStringLiteral("地区名称"), QStringLiteral("上海"));
    EXPECT_TRUE(listed().isEmpty());
    // With no rows, the fields show empty text instead of keeping the last region.
    EXPECT_EQ(results(), (QStringList{"", "", "", ""}));
    EXPECT_TRUE(MessageBoxes::shown().isEmpty());
}

TEST_F(ZipLookup, EveryKeystrokeSearchesAndAnotherColumnCountsFromTheNextChange) {
    the<QComboBox>("cbbKey")->setCurrentText(QStringLiteral("电话号码"));
    QTest::keyClick(the<QLineEdit>("edtKey"), Qt::Key_0);
    EXPECT_EQ(listed(), (QList<int>{1, 2, 3, 4, 6, 7}));
    QTest::keyClick(the<QLineEdit>("edtKey"), Qt::Key_5);
    EXPECT_EQ(listed(), (QList<int>{1, 2, 3, 7}));
    QTest::keyClick(the<QLineEdit>("edtKey"), Qt::Key_1);
    // "051" matches only 0510.
    EXPECT_EQ(listed(), (QList<int>{7}));
    QTest::keyClick(the<QLineEdit>("edtKey"), Qt::Key_Backspace);
    EXPECT_EQ(listed(), (QList<int>{1, 2, 3, 7}));

    the<QComboBox>("cbbKey")->setCurrentText(QStringLiteral("邮政编码")); // no search yet
    EXPECT_EQ(listed(), (QList<int>{1, 2, 3, 7}));
    QTest::keyClick(the<QLineEdit>("edtKey"), Qt::Key_Backspace); // "0" in the postal codes
    EXPECT_EQ(listed(), (QList<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(ZipLookup, EachWheelMessageMovesOneRowWhateverItsSize) {
    const struct {
        int delta;
        int row;
    } turns[] = {
        {-240, 1}, // two notches towards the user: one row down
        {-120, 2}, {-1, 3}, {360, 2}, {120, 1}, {120, 0}, {120, 0}, // at the first row it stays
    };
    for (const auto& turn : turns) {
        // A negative delta moves down and a positive one up, one row per message whatever its
        // size. A turn up from row 0 stays at row 0.
        wheel(turn.delta);
        EXPECT_EQ(regions()->currentRow(), turn.row) << turn.delta;
    }
    EXPECT_EQ(the<DBEdit>("dbedtRegion")->text(), QStringLiteral("杭州市"));
    for (int i = 0; i < 10; ++i)
        wheel(-480);
    // From row 0, ten messages would move ten rows, but the list ends at row 6.
    EXPECT_EQ(regions()->currentRow(), 6); // at the last row it stays
    // Row 7 has nulls in two columns, and they show as empty text.
    EXPECT_EQ(results(), (QStringList{"江苏", "", "", "0510"}));
    // The grid's current cell follows the dataset's current row.
    EXPECT_EQ(regionList()->currentIndex().row(), 6);
}

TEST_F(ZipLookup, AnEditedCellIsStoredWhenTheRowIsLeft) {
    // Row index 1 is ID 2, and column 1 is the region name.
    typeIntoCell(1, 1, QStringLiteral("West Lake"));
    // The text is confirmed in the cell but not yet stored: the row is still being edited.
    EXPECT_EQ(stored(2, QStringLiteral("地区名称")).toString(), QStringLiteral("西湖区"));
    EXPECT_EQ(the<DBEdit>("dbedtRegion")->text(), QStringLiteral("West Lake"));
    // Leaving the row stores the edit.
    QTest::keyClick(regionList(), Qt::Key_Down);
    EXPECT_EQ(stored(2, QStringLiteral("地区名称")).toString(), QStringLiteral("West Lake"));
    EXPECT_EQ(regions()->currentRow(), 2);
    EXPECT_TRUE(MessageBoxes::shown().isEmpty());
}

TEST_F(ZipLookup, AnEditTheEngineRefusesIsShownWithTheEnginesTextAndStaysInEditing) {
    // Column 0 is the ID. Giving row ID 2 the ID 1 breaks the table's unique key when the row is
    // stored.
    typeIntoCell(1, 0, QStringLiteral("1")); // the number of another row
    QTest::keyClick(regionList(), Qt::Key_Down);
    const ShownMessage& shown = test::oneBoxShown();
    EXPECT_TRUE(shown.text.contains(QStringLiteral("UNIQUE constraint failed"))) << shown.text.toStdString();
    EXPECT_EQ(shown.icon, QMessageBox::Critical);
    // After the refusal the dataset stays in Edit on the same row, and the table keeps its old
    // value.
    EXPECT_EQ(regions()->state(), SqlDataset::State::Edit);
    EXPECT_EQ(regions()->currentRow(), 1);
    EXPECT_EQ(stored(2, QStringLiteral("地区名称")).toString(), QStringLiteral("西湖区"));
}

TEST_F(ZipLookup, AnEditNotYetStoredIsStoredBeforeTheNextSearch) {
    // Row index 0 is ID 1, and column 4 is the area code. No row is left, so the edit is not
    // stored yet.
    typeIntoCell(0, 4, QStringLiteral("0570"));
    the<QComboBox>("cbbKey")->setCurrentText(QStringLiteral("电话号码"));
    the<QLineEdit>("edtKey")->setFocus();
    QTest::keyClicks(the<QLineEdit>("edtKey"), QStringLiteral("057"));
    // The edited row's new code is in the table by the time the search for "057" lists IDs 1, 2
    // and 3.
    EXPECT_EQ(stored(1, QStringLiteral("电话区号")).toString(), QStringLiteral("0570"));
    EXPECT_EQ(listed(), (QList<int>{1, 2, 3}));
}

TEST_F(ZipLookup, InsertAndTheDownArrowOnTheLastRowAppendARow) {
    TDBGrid3D* grid = regionList();
    grid->setFocus();
    // Insert appends an empty row, the list's eighth.
    QTest::keyClick(grid, Qt::Key_Insert);
    EXPECT_EQ(regions()->state(), SqlDataset::State::Insert);
    EXPECT_EQ(grid->model()->rowCount(), 8);
    typeIntoCell(7, 1, QStringLiteral("Newtown"));
    typeIntoCell(7, 3, QStringLiteral("999999"));
    QTest::keyClick(grid, Qt::Key_Up); // leaving the new row stores it
    EXPECT_EQ(rowsStored(), 8);
    EXPECT_EQ(stored(8, QStringLiteral("地区名称")).toString(), QStringLiteral("Newtown"));
    EXPECT_EQ(stored(8, QStringLiteral("邮政编码")).toString(), QStringLiteral("999999"));
    // A column left untouched in the new row is stored as null, not as empty text.
    EXPECT_TRUE(stored(8, QStringLiteral("所属")).isNull());

    // Row index 7 is now the stored new row, the last one.
    grid->setCurrentIndex(grid->model()->index(7, 1));
    QTest::keyClick(grid, Qt::Key_Down); // past the last row: a new one
    EXPECT_EQ(regions()->state(), SqlDataset::State::Insert);
    // A row appended by the Down arrow and left untouched is dropped, not stored, so the count
    // stays 8.
    QTest::keyClick(grid, Qt::Key_Up); // left untouched, it is dropped
    EXPECT_EQ(regions()->state(), SqlDataset::State::Browse);
    EXPECT_EQ(rowsStored(), 8);
}

TEST_F(ZipLookup, CtrlDeleteDeletesTheCurrentRowAfterConfirmation) {
    TDBGrid3D* grid = regionList();
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(2, 1));
    // Cancel answers the confirmation, so nothing is deleted.
    MessageBoxes::setNextAnswer(QMessageBox::Cancel);
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    const ShownMessage& asked = test::oneBoxShown();
    EXPECT_EQ(asked.text, QStringLiteral("Delete record?"));
    EXPECT_EQ(asked.caption, QStringLiteral("Confirm"));
    EXPECT_EQ(asked.icon, QMessageBox::Question);
    EXPECT_EQ(asked.buttons, QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(rowsStored(), 7);

    MessageBoxes::setNextAnswer(QMessageBox::Ok);
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(rowsStored(), 6);
    // No row with ID 3 is left, so stored() returns an invalid QVariant.
    EXPECT_FALSE(stored(3, QStringLiteral("ID")).isValid());
    EXPECT_EQ(listed(), (QList<int>{1, 2, 4, 5, 6, 7}));
    // After the deletion, the current row is the one that followed it, ID 4.
    EXPECT_EQ(the<DBEdit>("dbedtRegion")->text(), QStringLiteral("南京市"));
}

TEST_F(ZipLookup, ANewDatabaseHoldsTheShippedRegions) {
    // A database of its own that SetUp never emptied, so it keeps the regions a new database
    // starts with.
    TempDir fresh;
    TDM other(fresh.path());
    other.DataModuleCreate();
    TfrmZip lookup(other);
    const SqlDataset* rows = control<SqlDataset>(&lookup, "qryZip");
    EXPECT_EQ(rows->recordCount(), 3148);
    control<QComboBox>(&lookup, "cbbKey")->setCurrentText(QStringLiteral("电话号码"));
    control<QLineEdit>(&lookup, "edtKey")->setText(QStringLiteral("0571"));
    EXPECT_GT(rows->recordCount(), 1);
    const QAbstractItemModel* list = control<TDBGrid3D>(&lookup, "DBG3D1")->model();
    // Each listed row's area code in column 4 contains the value searched for.
    for (int row = 0; row < rows->recordCount(); ++row)
        EXPECT_TRUE(list->index(row, 4).data().toString().contains(QStringLiteral("0571")));
}
