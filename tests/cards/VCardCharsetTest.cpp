// Whether bytes are UTF-8, as the reader decides a file's character set by it.
#include "VCardCharset.h"

#include <gtest/gtest.h>

using namespace zanvoro;

TEST(VCardCharset, Utf8IsWellFormedOrNot) {
    struct Case {
        QByteArray bytes;
        bool valid;
    };
    const QByteArray ascii(37, 'a');
    const Case cases[] = {
        {ascii + "\xE5\xBC\xA0" + ascii + "\xF0\xA0\x80\x8B" + ascii, true}, // 张, 𠀋 between ASCII runs
        {ascii + "\xC3\xA9", true},
        {ascii + "\xE4\xB8", false},                 // cut short at the end
        {"\xE4\r\n \xB8\x89" + ascii, true},         // a line folded inside a character
        {"\xE4\r\nX\xB8\x89", false},                // a line break that is no fold
        {ascii + "\x80" + ascii, false},             // a continuation byte alone
        {"\xC0\x80", false},                         // overlong
        {"\xE0\x80\x80", false},                     // overlong
        {"\xED\xA0\x80", false},                     // a surrogate
        {"\xF4\x90\x80\x80", false},                 // above U+10FFFF
        {ascii + "\xD5\xC5\xC8\xFD" + ascii, false}, // 张三 in GB2312
    };
    for (const Case& c : cases)
        EXPECT_EQ(VCardCharset::isValidUtf8(c.bytes), c.valid) << c.bytes.toHex().toStdString();

    // Fed in pieces, a character split between them is still whole.
    Utf8Validity pieces;
    pieces.feed(QByteArray(ascii + "\xF0\xA0"));
    pieces.feed("\x80");
    EXPECT_FALSE(pieces.valid());
    pieces.feed(QByteArray("\x8B" + ascii));
    EXPECT_TRUE(pieces.valid());
}
