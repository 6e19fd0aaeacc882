/*
 * Checks the card look-up dialog, which takes the main window's card list and, on OK, replaces its
 * contents with the cards whose chosen field matches the typed value, either anywhere in it or as
 * a whole. The fixture stores seven cards and opens the list ordered by ID before it builds the
 * dialog. query() fills the three inputs and presses OK. The tests then read the list itself,
 * showing that the dialog acts on that same list object and stays open.
 */
#include "TFrmLookUp.h"
#include "AppInfo.h"
#include "CardsFixture.h"
#include "Controls.h"
#include "MessageBoxes.h"
#include "OneBoxShown.h"
#include "SqlDataset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace zanvoro;
using zanvoro::test::CardsFixture;
using zanvoro::test::control;

namespace {

const QString kNone = QStringLiteral("无");

// Cards with names and e-mail addresses that tell substring, exact, quote and wildcard matches
// apart; the main window's list shows them all, by number.
class LookUpTest : public CardsFixture {
protected:
    void SetUp() override {
        const QList<std::pair<QString, QString>> cards = {
            {QStringLiteral("张三"), QStringLiteral("zs@a.cn")},
            {QStringLiteral("张三丰"), kNone},
            {QStringLiteral("李四"), kNone},
            {QStringLiteral("O'Brien"), QStringLiteral("ob@b.cn")},
            {QStringLiteral("100%_sure"), QStringLiteral("s@c.cn")},
            {QStringLiteral("1x0 y"), QStringLiteral("xy@d.cn")},
            {QStringLiteral(" "), kNone},
        };
        for (const auto& [name, email] : cards)
            addCard({{QStringLiteral("Name"), name}, {QStringLiteral("Email"), email}});
        // Ordered by ID, so the expected name lists below follow insertion order.
        list.setSql(QStringLiteral("select * from NameCard order by ID"));
        list.open();
        dialog = std::make_unique<TFrmLookUp>(list, nullptr);
        dialog->show();
    }

    // Names in the list, in its order.
    QStringList listNames() {
        QStringList names;
        for (list.first(); !list.eof(); list.next())
            names.append(list.fieldByName(QStringLiteral("Name")).asString());
        return names;
    }

    template <class T> T* the(const char* name) const { return control<T>(dialog.get(), name); }

    // Selects the field by its shown text, then sets the value and the substring box, and presses
    // OK.
    void query(const QString& item, const QString& value, bool substring) {
        the<QComboBox>("ComboBox1")->setCurrentText(item);
        the<QLineEdit>("Edit1")->setText(value);
        the<QCheckBox>("chkFuzzy")->setChecked(substring);
        the<QPushButton>("RzBtnOK")->click();
    }

    SqlDataset list{dm.conn};
    std::unique_ptr<TFrmLookUp> dialog;
};

} // namespace

// Default state: ten searchable fields, the name field selected, an empty value and substring
// search on.
TEST_F(LookUpTest, OpensWithTheTenFieldsNameSelectedAnEmptyValueAndSubstringSearch) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("名片查询"));
    EXPECT_EQ(dialog->size(), QSize(356, 258));
    QStringList items;
    for (int i = 0; i < the<QComboBox>("ComboBox1")->count(); ++i)
        items.append(the<QComboBox>("ComboBox1")->itemText(i));
    EXPECT_EQ(items, (QStringList{"姓名", "公司名称", "职称", "联系电话", "联系地址", "邮编", "Email", "主页",
                                  "传真", "手机"}));
    EXPECT_EQ(the<QComboBox>("ComboBox1")->currentText(), QStringLiteral("姓名"));
    EXPECT_TRUE(the<QLineEdit>("Edit1")->text().isEmpty());
    EXPECT_TRUE(the<QCheckBox>("chkFuzzy")->isChecked());
    EXPECT_EQ(the<QCheckBox>("chkFuzzy")->text(), QStringLiteral("使用模糊查询"));
    EXPECT_EQ(the<QTabWidget>("pgc1")->count(), 1);
    EXPECT_EQ(the<QTabWidget>("pgc1")->tabText(0), QStringLiteral("关键字查询"));
    EXPECT_EQ(the<QPushButton>("RzBtnOK")->text(), QStringLiteral("确  定"));
    EXPECT_EQ(the<QPushButton>("RzBtnClose")->text(), QStringLiteral("关  闭"));
}

// The SQL, the list's open state and its seven cards must all survive the refused query; the box
// has no icon.
TEST_F(LookUpTest, AnEmptyValueIsRefusedAndTheListStaysAsItWas) {
    const QString before = list.sql();
    query(QStringLiteral("姓名"), QString(), true);
    const ShownMessage& box = test::oneBoxShown();
    EXPECT_EQ(box.text, QStringLiteral("查询值不能为空！"));
    EXPECT_EQ(box.caption, QStringLiteral("错误"));
    EXPECT_EQ(box.icon, QMessageBox::NoIcon);
    EXPECT_EQ(box.buttons, QMessageBox::Ok);
    EXPECT_EQ(list.sql(), before);
    EXPECT_TRUE(list.isActive());
    EXPECT_EQ(listNames().size(), 7);
}

// One look-up: the field's shown name, the value, substring or whole match, and the names
// expected, in ID order.
struct QueryCase {
    const char* item;
    const char* value;
    bool substring;
    QStringList found;
};

class LookUpQuery : public LookUpTest, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(LookUpQuery, ReplacesTheCardListAndLeavesTheDialogOpen) {
    const QueryCase& c = GetParam();
    query(QString::fromUtf8(c.item), QString::fromUtf8(c.value), c.substring);
    EXPECT_TRUE(MessageBoxes::shown().isEmpty());
    EXPECT_TRUE(list.isActive());
    EXPECT_EQ(listNames(), c.found);
    EXPECT_TRUE(dialog->isVisible());
}

// With substring search, "1_0" fits "100" inside "100%_sure" and "1x0" inside "1x0 y"; without it,
// the same characters match only themselves, as the last case shows.
INSTANTIATE_TEST_SUITE_P(
    Table, LookUpQuery,
    ::testing::Values(
        QueryCase{"姓名", "三", true, {"张三", "张三丰"}},        // anywhere in the name
        QueryCase{"姓名", "张三", false, {"张三"}},               // the whole name only
        QueryCase{"姓名", "三", false, {}},                       // nothing found, no message
        QueryCase{"姓名", " ", true, {"1x0 y", " "}},             // blanks are searched as typed
        QueryCase{"姓名", " ", false, {" "}},                     //
        QueryCase{"Email", "无", false, {"张三丰", "李四", " "}}, // cards stored without an address
        QueryCase{"Email", ".cn", true, {"张三", "O'Brien", "100%_sure", "1x0 y"}},
        QueryCase{"姓名", "O'Br", true, {"O'Brien"}},           // a quote is a plain character
        QueryCase{"姓名", "O'Brien", false, {"O'Brien"}},       //
        QueryCase{"姓名", "1_0", true, {"100%_sure", "1x0 y"}}, // "_" stands for any one character
        QueryCase{"姓名", "0%e", true, {"100%_sure"}},          // "%" for any run of characters
        QueryCase{"姓名", "100%_sure", false, {"100%_sure"}})); // exact: no wildcards

// The second query searches all cards again rather than the first result, and closing with the
// close button rejects the dialog yet leaves the last result in the list.
TEST_F(LookUpTest, EachQueryReplacesThePreviousOne) {
    query(QStringLiteral("姓名"), QStringLiteral("张"), true);
    EXPECT_EQ(listNames(), (QStringList{"张三", "张三丰"}));
    query(QStringLiteral("姓名"), QStringLiteral("李"), true);
    EXPECT_EQ(listNames(), QStringList{"李四"});
    the<QPushButton>("RzBtnClose")->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(listNames(), QStringList{"李四"});
}

// Set ZANVORO_SNAPSHOTS to a folder to look at the dialog as drawn.
TEST_F(LookUpTest, DrawsTheDialog) {
    the<QLineEdit>("Edit1")->setText(QStringLiteral("张"));
    const QPixmap drawn = dialog->grab();
    EXPECT_EQ(drawn.deviceIndependentSize().toSize(), QSize(356, 258));
    if (const QString folder = qEnvironmentVariable("ZANVORO_SNAPSHOTS"); !folder.isEmpty())
        drawn.save(folder + QStringLiteral("/lookup.png"));
}
