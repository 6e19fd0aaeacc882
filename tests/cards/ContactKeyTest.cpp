// The same person found twice: the same name and the same number or address, normalised.
#include "ContactKey.h"

#include <gtest/gtest.h>

using namespace zanvoro;

// The same mobile written with +86, 0086, full-width +86, full-width digits, dashes, spaces or
// parentheses must all reduce to the 11 bare digits.
TEST(ContactKey, NumbersAddressesAndNamesInTheirNormalForm) {
    const QString mobile = QStringLiteral("13800138000");
    for (const QString& same : {QStringLiteral("+86 138-0013-8000"), QStringLiteral("0086 13800138000"),
                                QStringLiteral("１３８００１３８０００"),
                                QStringLiteral("＋８６ 13800138000"), QStringLiteral("(138) 0013 8000")})
        EXPECT_EQ(ContactKey::phone(same), mobile) << same.toStdString();
    // For a landline the country code, the trunk 0 and a "(0)" all go, leaving area code and
    // number, here 10 followed by 62345678.
    const QString office = QStringLiteral("1062345678");
    for (const QString& same : {QStringLiteral("010-6234 5678"), QStringLiteral("+86 10 6234 5678"),
                                QStringLiteral("+86 (0)10 62345678"), QStringLiteral("0086-10-62345678")})
        EXPECT_EQ(ContactKey::phone(same), office) << same.toStdString();
    // A leading 86 with no + or 00 before it is kept as part of the number.
    EXPECT_EQ(ContactKey::phone(QStringLiteral("86123")), QStringLiteral("86123"));
    // The placeholder gives an empty key, so it can never match another card.
    EXPECT_EQ(ContactKey::phone(QStringLiteral("无")), QString());

    // Addresses are trimmed, lower-cased and folded from full-width forms.
    const QString mail = QStringLiteral("zhang@example.com");
    for (const QString& same :
         {QStringLiteral(" Zhang@Example.COM "), QStringLiteral("ｚｈａｎｇ＠ｅｘａｍｐｌｅ．ｃｏｍ")})
        EXPECT_EQ(ContactKey::email(same), mail) << same.toStdString();

    // Names compare without spaces, the ideographic space included, and without case.
    EXPECT_EQ(ContactKey::name(QStringLiteral("张 三")), ContactKey::name(QStringLiteral("张三")));
    EXPECT_EQ(ContactKey::name(QStringLiteral("JOHN　smith")),
              ContactKey::name(QStringLiteral("John Smith")));
    EXPECT_NE(ContactKey::name(QStringLiteral("张三")), ContactKey::name(QStringLiteral("张四")));
}

// Two cards count as the same person when any key of one is among the keys of the other.
TEST(ContactKey, CardsShareAKeyOnlyForTheSameNameAndAContact) {
    auto card = [](QString name, QString telephone, QString mobile, QString email) {
        CardRecord c;
        c.name = std::move(name);
        c.telephone = std::move(telephone);
        c.mobile = std::move(mobile);
        c.email = std::move(email);
        return c;
    };
    auto share = [](const CardRecord& a, const CardRecord& b) {
        const QStringList keys = ContactKey::keys(b);
        for (const QString& key : ContactKey::keys(a))
            if (keys.contains(key))
                return true;
        return false;
    };
    const CardRecord stored = card(QStringLiteral("张三"), QStringLiteral("010-62345678"),
                                   QStringLiteral("13800138000"), QStringLiteral("zhang@example.com"));
    // The mobile matches despite its format, with placeholders elsewhere. The next case matches a
    // number in the telephone field against the stored mobile, so keys cross fields.
    EXPECT_TRUE(share(stored, card(QStringLiteral("张三"), QStringLiteral("无"),
                                   QStringLiteral("+86 138 0013 8000"), QStringLiteral("无"))));
    EXPECT_TRUE(
        share(stored, card(QStringLiteral("张 三"), QStringLiteral("13800138000"), QString(), QString())));
    EXPECT_TRUE(share(
        stored, card(QStringLiteral("张三"), QString(), QString(), QStringLiteral("ZHANG@example.com"))));
    // Every contact equal but the name differs, so no key is shared.
    EXPECT_FALSE(share(stored, card(QStringLiteral("李四"), QStringLiteral("010-62345678"),
                                    QStringLiteral("13800138000"), QStringLiteral("zhang@example.com"))));
    EXPECT_FALSE(share(stored, card(QStringLiteral("张三"), QStringLiteral("无"), QStringLiteral("无"),
                                    QStringLiteral("无"))));
    // A card whose contacts are all placeholder or empty has no keys at all, whatever its name.
    EXPECT_TRUE(
        ContactKey::keys(card(QStringLiteral("无名"), QStringLiteral("无"), QString(), QString())).isEmpty());
}
