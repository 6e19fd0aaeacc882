#include "Gb18030Encoder.h"

#include <QString>
#include <QStringEncoder>
#include <gtest/gtest.h>

namespace zanvoro {
namespace {

QByteArray toolkitBytes(QStringView text) {
    QStringEncoder encoder("GB18030", QStringConverter::Flag::Stateless);
    return encoder.encode(text);
}

TEST(Gb18030Encoder, EveryCharacterOfTheBasicPlaneGivesTheToolkitsBytes) {
    Gb18030Encoder encoder;
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const QChar character(static_cast<char16_t>(c));
        ASSERT_EQ(encoder.encode(QStringView(&character, 1)), toolkitBytes(QStringView(&character, 1)))
            << "U+" << std::hex << static_cast<unsigned>(c);
    }
}

TEST(Gb18030Encoder, TextsGiveTheToolkitsBytes) {
    const QString texts[] = {
        QString(),
        QStringLiteral("张三 Zhang, 010-6655 & <b> \"引号\""),
        QStringLiteral("𠀋 beyond the basic plane, 𝄞 too"),
        QString(QChar(0xD800)) + QStringLiteral("a lone surrogate"),
        QStringLiteral("€ ¥ · — ① ㈠ Ω ё ﻿"),
    };
    Gb18030Encoder encoder;
    for (const QString& text : texts)
        EXPECT_EQ(encoder.encode(text), toolkitBytes(text)) << text.toStdString();
}

} // namespace
} // namespace zanvoro
