// Questions about UTF-8 text answered on its bytes, against the toolkit's answers on the text.
#include "Utf8Text.h"

#include <QString>
#include <gtest/gtest.h>

using namespace zanvoro;

TEST(Utf8Text, TrimsEveryBlankQStringTrimsAndNoOtherCharacter) {
    // Every character at either end of a word, alone and in pairs: blanks of every script go,
    // everything else (Chinese characters, characters outside the basic plane) stays.
    for (char32_t c = 1; c < 0x30000; ++c) {
        if (c >= 0xD800 && c < 0xE000)
            continue;
        const QString one = QString::fromUcs4(&c, 1);
        const QString texts[]{one + QStringLiteral("字") + one, QStringLiteral("x") + one,
                              one + QStringLiteral("x"), one, one + one};
        for (const QString& text : texts) {
            const QByteArray utf8 = text.toUtf8();
            ASSERT_EQ(Utf8Text::trimmed(utf8).toByteArray(), text.trimmed().toUtf8())
                << std::hex << unsigned(c);
        }
    }
}
