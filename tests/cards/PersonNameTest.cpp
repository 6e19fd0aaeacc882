// Family and given name for N.
#include "PersonName.h"

#include <gtest/gtest.h>

using namespace zanvoro;

// Compound surnames split off whole, in simplified and traditional characters alike. A name that
// is only a compound surname splits one and one. Otherwise the family name is what follows the
// last blank or middle dot, and a single word is all family.
TEST(PersonName, SplitsAfterTheSurnameOrAtTheLastSpace) {
    struct Case {
        QString name;
        QString family;
        QString given;
    };
    const Case cases[] = {
        {QStringLiteral("张三"), QStringLiteral("张"), QStringLiteral("三")},
        {QStringLiteral("欧阳娜娜"), QStringLiteral("欧阳"), QStringLiteral("娜娜")},
        {QStringLiteral("司马光"), QStringLiteral("司马"), QStringLiteral("光")},
        {QStringLiteral("诸葛亮"), QStringLiteral("诸葛"), QStringLiteral("亮")},
        {QStringLiteral("上官婉儿"), QStringLiteral("上官"), QStringLiteral("婉儿")},
        {QStringLiteral("令狐冲"), QStringLiteral("令狐"), QStringLiteral("冲")},
        {QStringLiteral("歐陽修"), QStringLiteral("歐陽"), QStringLiteral("修")},
        {QStringLiteral("欧阳"), QStringLiteral("欧"), QStringLiteral("阳")},
        {QStringLiteral("李 小龙"), QStringLiteral("李"), QStringLiteral("小龙")},
        {QStringLiteral("𠀋先生"), QStringLiteral("𠀋"), QStringLiteral("先生")},
        {QStringLiteral("约翰·史密斯"), QStringLiteral("史密斯"), QStringLiteral("约翰")},
        {QStringLiteral("John Smith"), QStringLiteral("Smith"), QStringLiteral("John")},
        {QStringLiteral(" Anna Maria Smith "), QStringLiteral("Smith"), QStringLiteral("Anna Maria")},
        {QStringLiteral("Madonna"), QStringLiteral("Madonna"), QString()},
        {QString(), QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const PersonName split = PersonName::split(c.name);
        EXPECT_EQ(split.family, c.family);
        EXPECT_EQ(split.given, c.given);
        const QByteArray utf8 = c.name.toUtf8();
        qsizetype family = 0;
        // splitChinese works on UTF-8 bytes and returns the family name's length in bytes through
        // family. Whenever it accepts a name, the two byte halves must match split().
        if (PersonName::splitChinese(utf8, family)) {
            EXPECT_EQ(QString::fromUtf8(utf8.first(family)), c.family);
            EXPECT_EQ(QString::fromUtf8(utf8.sliced(family)), c.given);
        }
        // Only names with neither a blank nor a middle dot are checked to come back whole from
        // join.
        if (!c.name.contains(QLatin1Char(' ')) && !c.name.contains(QChar(0x00B7))) {
            EXPECT_EQ(PersonName::join(split.family, split.given), c.name.trimmed());
        }
    }
    // Names of Chinese characters alone are split as bytes; any other name is left to split().
    qsizetype family = 0;
    for (const char* name : {"张三", "欧阳娜娜", "歐陽修", "欧阳", "张"})
        EXPECT_TRUE(PersonName::splitChinese(QByteArrayView(name), family)) << name;
    // Rejected inputs are: any blank, whether inner, trailing or ideographic; a character outside
    // the basic plane, which takes four UTF-8 bytes; the middle dot; Latin letters; and empty
    // input.
    for (const char* name : {"李 小龙", "𠀋先生", "约翰·史密斯", "John", "", "张三 ", "\u3000张三"})
        EXPECT_FALSE(PersonName::splitChinese(QByteArrayView(name), family)) << name;
    EXPECT_EQ(PersonName::join(QStringLiteral("Smith"), QStringLiteral("Anna Maria")),
              QStringLiteral("Anna Maria Smith"));
}
