// The cards of a group side by side, and the values first taken of each field.
#include "MergeSheet.h"
#include "CardDatabaseFixture.h"

#include <gtest/gtest.h>

using namespace zanvoro;
using namespace zanvoro::test;

namespace {

int row(const char* title) {
    const QList<MergeSheet::Row>& rows = MergeSheet::rows();
    for (int r = 0; r < rows.size(); ++r)
        if (rows[r].title == QString::fromUtf8(title))
            return r;
    ADD_FAILURE() << "no row " << title;
    return -1;
}

// Cards 1 to 3, one person; classes 1 客户, 2 北京客户.
void store(Database& db) {
    db.add({filledCard("张三", "旧公司", "无", "无", "zhang@old.com", {QStringLiteral("客户")}),
            filledCard("张三", "新公司", "无", "13800138000", "",
                       {QStringLiteral("客户"), QStringLiteral("北京客户")}),
            filledCard("张三", "", "无", "13800138000", "无")});
}

} // namespace

TEST(MergeSheet, TakesTheFilledValueOfTheHighestCardFirst) {
    Database db("db");
    store(db);
    const MergeSheet sheet = MergeSheet::read(db.connection, {3, 1, 2});
    EXPECT_EQ(sheet.numbers(), (QList<qint64>{1, 2, 3}));
    struct Case {
        const char* row;
        int chosen;
    };
    const Case cases[] = {
        {"姓名", 2},      // all alike: the highest
        {"公司名称", 1},  // the highest that is filled; "" is nothing
        {"手机号码", 2},  // two alike: the highest
        {"Email地址", 0}, // one filled, "无" and "" are nothing
        {"网址", 2},      // none filled: the highest
        {"类别", 2},      // the class of the card kept
    };
    for (const Case& c : cases)
        EXPECT_EQ(sheet.chosen(row(c.row)), c.chosen) << c.row;
    EXPECT_EQ(sheet.kept(), 2);
    EXPECT_EQ(sheet.value(row("类别"), 1), QStringLiteral("北京客户"));
    EXPECT_EQ(sheet.value(row("类别"), 2), QStringLiteral("所有名片"));
}

TEST(MergeSheet, TheChoiceIsWhatTheUserPicked) {
    Database db("db");
    store(db);
    MergeSheet sheet = MergeSheet::read(db.connection, {1, 2, 3});
    sheet.choose(row("公司名称"), 0);
    sheet.choose(row("类别"), 1);
    sheet.keep(0);
    const MergeChoice choice = sheet.choice();
    EXPECT_EQ(choice.kept, 1);
    EXPECT_EQ(choice.fields.company, QStringLiteral("旧公司"));
    EXPECT_EQ(choice.fields.mobile, QStringLiteral("13800138000"));
    EXPECT_EQ(choice.fields.email, QStringLiteral("zhang@old.com"));
    EXPECT_EQ(choice.classId, 2);
}

// A card keeps the number of a class deleted since; it is listed under the root, and so is offered.
TEST(MergeSheet, AClassDeletedSinceIsTheRoot) {
    Database db("db");
    store(db);
    db.connection.exec(QStringLiteral("update NameCard set Class = 2, ClassName = '北京客户' where ID = 3"));
    db.connection.exec(QStringLiteral("delete from ClassSet where ID = 2"));
    const MergeSheet sheet = MergeSheet::read(db.connection, {1, 2, 3});
    EXPECT_EQ(sheet.value(row("类别"), 1), QStringLiteral("所有名片"));
    EXPECT_EQ(sheet.value(row("类别"), 2), QStringLiteral("所有名片"));
    EXPECT_EQ(sheet.choice().classId, 0);
    CardMerge::merge(db.connection, sheet.numbers(), sheet.choice());
    EXPECT_EQ(db.connection.scalar(QStringLiteral("select ClassName from NameCard where ID = 3")).toString(),
              QStringLiteral("所有名片"));
}
