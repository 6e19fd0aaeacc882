// A card's UID: the same for the same card of the same database, in every export.
#include "CardUid.h"

#include <QUuid>
#include <gtest/gtest.h>

using namespace zanvoro;

// The first three checks fix what a UID depends on: equal for the same identity and number,
// different when either changes. The "a1"/1 and "a"/11 pair makes sure the two parts are kept
// apart rather than run together into one "a11". The UID must also be a name-based (SHA-1, version
// 5) UUID of the DCE variant behind a "urn:uuid:" prefix.
TEST(CardUid, TheSameCardAlwaysTheSameAndNoOtherCardAlike) {
    const QString uid = CardUid::of(QStringLiteral("a"), 7);
    EXPECT_EQ(uid, CardUid::of(QStringLiteral("a"), 7));
    EXPECT_NE(uid, CardUid::of(QStringLiteral("a"), 8));
    EXPECT_NE(uid, CardUid::of(QStringLiteral("b"), 7));
    EXPECT_NE(CardUid::of(QStringLiteral("a1"), 1), CardUid::of(QStringLiteral("a"), 11));
    ASSERT_TRUE(uid.startsWith(QStringLiteral("urn:uuid:")));
    // "urn:uuid:" is nine characters, so mid(9) leaves the bare UUID text for QUuid to parse.
    const QUuid parsed(uid.mid(9));
    EXPECT_EQ(parsed.version(), QUuid::Sha1);
    EXPECT_EQ(parsed.variant(), QUuid::DCE);
}

TEST(CardUid, UidsOfOtherProgramsCompareWithoutTheirPrefixOrCase) {
    // A padded, upper-case UID with the prefix must normalise to the same text as the bare
    // lower-case one. The next check requires a UID that is not a UUID at all to pass through
    // unchanged.
    EXPECT_EQ(CardUid::normalised(QStringLiteral(" URN:UUID:0F6CBD4E-58B9-5A04-B1F3-3C6F45CC6D35 ")),
              CardUid::normalised(QStringLiteral("0f6cbd4e-58b9-5a04-b1f3-3c6f45cc6d35")));
    EXPECT_EQ(CardUid::normalised(QStringLiteral("abc-123@phone")), QStringLiteral("abc-123@phone"));
}

TEST(CardUid, IsTheVersionFiveUuidOfTheIdentityAndTheNumber) {
    // Cards exported before keep their UIDs: the name-based UUID of "<identity>/<number>".
    const QUuid space(QStringLiteral("d07f2164-ce29-4c6f-9893-39a7a89aeba5"));
    for (const QString& identity : {QStringLiteral("1234567"), QStringLiteral("名片"), QString()}) {
        // The numbers run from 0 to the largest int, so the number's decimal text is checked at
        // both ends.
        for (const int id : {0, 1, 7, 65535, 2147483647}) {
            const QString expected =
                QStringLiteral("urn:uuid:") +
                QUuid::createUuidV5(space, identity.toUtf8() + '/' + QByteArray::number(id))
                    .toString(QUuid::WithoutBraces);
            EXPECT_EQ(CardUid::of(identity, id), expected);
            // The UTF-8 form must give the same UID as bytes, including for the Chinese identity.
            EXPECT_EQ(CardUid::utf8Of(identity.toUtf8(), id), expected.toUtf8());
        }
    }
}
