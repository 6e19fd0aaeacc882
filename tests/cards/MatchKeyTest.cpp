// The import's keys, made on UTF-8 bytes, against the texts ContactKey and CardUid make.
#include "MatchKey.h"
#include "CardUid.h"
#include "ContactKey.h"
#include "MatchKeyTable.h"

#include <gtest/gtest.h>

using namespace zanvoro;

namespace {

// This is the reference key: MatchKey::of applied to the UTF-8 of a text already folded by
// ContactKey or CardUid.
MatchKey keyOf(const QString& text) {
    return MatchKey::of(text.toUtf8());
}

} // namespace

// For each name, MatchKey::name on raw bytes must equal the key of ContactKey::name, or the null
// key when that folding is empty. The names cover tabs, the ideographic space, a character outside
// the basic plane, full-width letters, "无" with and without blanks, an accented letter and empty
// input.
TEST(MatchKey, GivesTheKeysContactKeyGivesForEveryKindOfValue) {
    // Plain values (ASCII and common Chinese characters) take the quick way, the others go
    // through ContactKey: both must meet.
    const QStringList names{
        QStringLiteral("张三"),        QStringLiteral(" 张 三 "), QStringLiteral("JOHN\tSmith"),
        QStringLiteral("John　Smith"), QStringLiteral("𠀋先生"),  QStringLiteral("ＺＨＡＮＧ"),
        QStringLiteral("无"),          QStringLiteral(" 无 "),    QString(),
        QStringLiteral("  "),          QStringLiteral("Ünal"),    QStringLiteral("\xE4\xB8\x80"),
    };
    const QStringList numbers{
        QStringLiteral("13800138000"),
        QStringLiteral("+86 138-0013-8000"),
        QStringLiteral("0086 10 62345678"),
        QStringLiteral("１３８００１３８０００"),
        QStringLiteral("＋８６ 13800138000"),
        QStringLiteral("010-6234 5678"),
        QStringLiteral("无"),
        QStringLiteral("tel"),
        QStringLiteral("0"),
        QString(),
    };
    const QStringList emails{
        QStringLiteral(" Zhang@Example.COM "),
        QStringLiteral("ｚｈａｎｇ＠ｅｘａｍｐｌｅ．ｃｏｍ"),
        QStringLiteral("无"),
        QStringLiteral("李@例子.中国"),
        QString(),
    };
    for (const QString& name : names) {
        const QString folded = ContactKey::name(name);
        EXPECT_EQ(MatchKey::name(name.toUtf8()), folded.isEmpty() ? MatchKey{} : keyOf(folded))
            << name.toStdString();
        for (qsizetype i = 0; i < numbers.size(); ++i) {
            for (const QString& email : emails) {
                CardRecord card;
                card.name = name;
                card.telephone = numbers[i];
                // The mobile is the number three places further on, wrapping round. Every number
                // is thus used both as a telephone and as a mobile, each time beside a different
                // partner.
                card.mobile = numbers[(i + 3) % numbers.size()];
                card.email = email;
                std::vector<MatchKey> expected;
                for (const QString& key : ContactKey::keys(card))
                    expected.push_back(keyOf(key));
                std::vector<MatchKey> made;
                MatchKey::contacts(card.name.toUtf8(), card.telephone.toUtf8(), card.mobile.toUtf8(),
                                   card.email.toUtf8(), made);
                // The vectors are compared with ==, so the keys must match in order as well as in
                // content.
                EXPECT_EQ(made, expected)
                    << name.toStdString() << " / " << card.telephone.toStdString() << " / "
                    << card.mobile.toStdString() << " / " << email.toStdString();
            }
        }
    }
}

// MatchKey::uid must give the key of CardUid::normalised, or the null key where that is empty, as
// for "urn:uuid:" alone.
TEST(MatchKey, UidsCompareAsCardUidNormalisesThem) {
    for (const QString& uid :
         {QStringLiteral("urn:uuid:29C224A8-1E3B-5DEB-9D65-8F950A679A9B"), QStringLiteral(" URN:UUID:abc "),
          QStringLiteral("abc"), QStringLiteral("ÄBC-Ü"), QStringLiteral("urn:uuid:")}) {
        const QString normalised = CardUid::normalised(uid);
        EXPECT_EQ(MatchKey::uid(uid.toUtf8()), normalised.isEmpty() ? MatchKey{} : keyOf(normalised))
            << uid.toStdString();
    }
    EXPECT_TRUE(MatchKey::uid("  ").isNull());
    // utf8Of builds the uid bytes directly. The upper-cased text of CardUid::of must give the same
    // key, so uid keys ignore letter case.
    EXPECT_EQ(MatchKey::uid(CardUid::utf8Of("db", 7)),
              MatchKey::uid(CardUid::of(QStringLiteral("db"), 7).toUpper().toUtf8()));
}

// The expected results treat "无", "" and " " as the same value, and CR LF as the same as LF. A
// value moved to another field, a trailing blank after text, or a lone CR makes a different key.
TEST(MatchKey, EveryFieldTheSameIgnoresOnlyThePlaceholderBlanksAndLineEnds) {
    auto fields = [](std::initializer_list<const char*> values) {
        // Fields past those given stay empty views.
        std::array<QByteArrayView, 11> all;
        std::size_t i = 0;
        for (const char* value : values)
            all[i++] = QByteArrayView(value);
        return all;
    };
    const MatchKey card =
        MatchKey::same(fields({"张三", "公司", "", "无", "", "", "", "", "", "", "一\r\n二"}));
    EXPECT_EQ(MatchKey::same(fields({"张三", "公司", "无", "", " ", "无", "", "", "", "", "一\n二"})), card);
    EXPECT_NE(MatchKey::same(fields({"张三", "", "公司", "", "", "", "", "", "", "", "一\n二"})), card);
    EXPECT_NE(MatchKey::same(fields({"张三", "公司 ", "", "", "", "", "", "", "", "", "一\n二"})), card);
    EXPECT_NE(MatchKey::same(fields({"张三", "公司", "", "", "", "", "", "", "", "", "一\r二"})), card);
}

// The second keepFirst for each key must leave i, not -i. The 20000 keys make the table grow, and
// keepFirst ignores a null key, so the table never contains one.
TEST(MatchKey, ATableKeepsTheFirstValueOfEachKeyAsItGrows) {
    MatchKeyTable<qint64> table;
    EXPECT_EQ(table.find(MatchKey::of("a")), nullptr);
    for (qint64 i = 0; i < 20000; ++i) {
        table.keepFirst(MatchKey::of(QByteArray::number(i)), i);
        table.keepFirst(MatchKey::of(QByteArray::number(i)), -i);
    }
    table.keepFirst(MatchKey{}, 7);
    for (qint64 i = 0; i < 20000; ++i) {
        const qint64* found = table.find(MatchKey::of(QByteArray::number(i)));
        ASSERT_NE(found, nullptr) << i;
        EXPECT_EQ(*found, i);
    }
    EXPECT_FALSE(table.contains(MatchKey::of("20000")));
    EXPECT_FALSE(table.contains(MatchKey{}));
}
