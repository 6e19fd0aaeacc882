#include "EmailCheck.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

using zanvoro::EmailCheck;

namespace {

struct EmailCase {
    const char* text;
    bool valid;
};

class EmailAddress : public ::testing::TestWithParam<EmailCase> {};

} // namespace

TEST_P(EmailAddress, IsJudgedByTheFirstAtAndTheFirstDotAfterIt) {
    EXPECT_EQ(EmailCheck::IsValidEmail(QString::fromUtf8(GetParam().text)), GetParam().valid)
        << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Table, EmailAddress,
                         ::testing::Values(EmailCase{"a@b.c", true},            //
                                           EmailCase{"a@b.c.", true},           // a second dot at the end
                                           EmailCase{"a@b@c.d", true},          // two "@", dot inside
                                           EmailCase{"张三 x@公司.中国", true}, // blanks and CJK allowed
                                           EmailCase{"@b.c", false},            // "@" first
                                           EmailCase{"a@.bc", false},           // dot first after "@"
                                           EmailCase{"a@bc.", false},           // only dot last
                                           EmailCase{"a@bc", false},            // no dot after "@"
                                           EmailCase{"a.b@c", false},           // only dot before "@"
                                           EmailCase{"a@b.", false},            //
                                           EmailCase{"a@b..c", true},           // first dot second character
                                           EmailCase{"abc", false},             // no "@"
                                           EmailCase{"", false}));

TEST(EmailTrim, RemovesBlanksAndControlCharactersAtBothEndsOnly) {
    EXPECT_EQ(EmailCheck::TrimBlanks(QStringLiteral(" \t\r\na b@c.d\x01 ")), QStringLiteral("a b@c.d"));
    EXPECT_EQ(EmailCheck::TrimBlanks(QStringLiteral("   ")), QString());
    // A full-width blank is not a blank of the code page's lower half, so it stays.
    EXPECT_EQ(EmailCheck::TrimBlanks(QStringLiteral("\u3000a@b.c")), QStringLiteral("\u3000a@b.c"));
}
