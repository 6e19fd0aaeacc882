#include "RepeatedTexts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zanvoro;

namespace {

// Texts laid out as the cards' copy holds a column: each followed by a NUL.
RepeatedTexts repeated(const std::vector<std::u16string>& values) {
    std::u16string text;
    std::vector<std::uint32_t> starts;
    for (const std::u16string& value : values) {
        starts.push_back(static_cast<std::uint32_t>(text.size()));
        text += value;
        text += u'\0';
    }
    starts.push_back(static_cast<std::uint32_t>(text.size()));
    // The memory the numbers may take: left as it was where they are not made.
    std::vector<std::uint32_t> room(values.size(), 7);
    RepeatedTexts texts = RepeatedTexts::of(text.data(), starts.data(), values.size(), room);
    EXPECT_EQ(room,
              texts.isEmpty() ? std::vector<std::uint32_t>(values.size(), 7) : std::vector<std::uint32_t>{});
    return texts;
}

// Texts that differ in their last unit, one a start of another, empty, with a NUL inside, the
// same units in two orders: each row gets the number of its own text.
TEST(RepeatedTexts, NumbersEachRowByItsText) {
    const std::u16string withNul(u"ab\0zz", 5);
    const std::vector<std::u16string> values{u"有限公司", u"有限公",   u"",         u"有限公司", withNul,
                                             u"ab",       u"公司有限", u"",         u"有限公",   u"ab",
                                             u"有限公司", u"有限公司", u"有限公司", u"有限公司", u"有限公司",
                                             u"有限公司", u"有限公司", u"有限公司", u"有限公司", u"有限公司",
                                             u"有限公司", u"有限公司", u"有限公司", u"有限公司", u"有限公司",
                                             u"有限公司", u"有限公司", u"有限公司", withNul};
    const RepeatedTexts texts = repeated(values);
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.firstRows(), (std::vector<std::uint32_t>{0, 1, 2, 4, 5, 6}));
    ASSERT_EQ(texts.textOf().size(), values.size());
    for (std::size_t row = 0; row < values.size(); ++row) {
        const std::uint32_t first = texts.firstRows().at(texts.textOf()[row]);
        EXPECT_EQ(values[first], values[row]) << "row " << row;
        EXPECT_LE(first, row);
    }
}

// Where there are more distinct texts than one per kRowsPerText rows, nothing is numbered.
TEST(RepeatedTexts, TooFewRepeatsAreNotNumbered) {
    const std::size_t rows = 8 * RepeatedTexts::kRowsPerText;
    for (const std::size_t distinct : {std::size_t{1}, std::size_t{8}, std::size_t{9}, rows}) {
        std::vector<std::u16string> values;
        for (std::size_t row = 0; row < rows; ++row)
            values.push_back(u"公司" + std::u16string(1, static_cast<char16_t>(u'a' + row % distinct)));
        EXPECT_EQ(repeated(values).isEmpty(), distinct > 8) << distinct << " distinct texts";
    }
    EXPECT_TRUE(repeated({}).isEmpty());
    EXPECT_TRUE(repeated({u"有限公司", u"有限公司", u"有限公司"}).isEmpty()); // fewer rows than kRowsPerText
}

} // namespace
