// Cards from outside stored in a real card database, filed under their class paths.
#include "CardWrites.h"
#include "CardDatabaseFixture.h"

#include <gtest/gtest.h>

using namespace zanvoro;
using namespace zanvoro::test;

TEST(CardWrites, AClassNameHoldingASlashIsOneClass) {
    Database db("db");
    const QStringList named{QStringLiteral("客户"), QStringLiteral("华东/上海")};
    const QStringList deeper{QStringLiteral("客户"), QStringLiteral("华东"), QStringLiteral("上海")};
    db.add({filledCard("李四", "甲", "1", "2", "a@x.cn", named),
            filledCard("王五", "乙", "3", "4", "b@x.cn", deeper)});
    const QList<CardRecord> cards = db.cards();
    ASSERT_EQ(cards.size(), 2);
    EXPECT_EQ(cards[0].classPath, named);
    EXPECT_EQ(cards[1].classPath, deeper);
    EXPECT_EQ(db.count("ClassSet"), 4); // 客户, 华东/上海, 华东, 上海
    EXPECT_EQ(db.connection.scalar(QStringLiteral("select ClassName from NameCard where Name = '李四'")),
              QStringLiteral("华东/上海"));
}
