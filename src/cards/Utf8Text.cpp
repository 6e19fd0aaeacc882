#include "Utf8Text.h"

#include <QChar>
#include <cstdint>
#include <cstring>

namespace zanvoro {
namespace {

bool isSpace(char32_t c) {
    return c <= 0xFFFF && QChar::isSpace(c);
}

// The place where the character that ends just before `end` starts.
qsizetype startBefore(QByteArrayView utf8, qsizetype end) {
    qsizetype at = end - 1;
    while (at > 0 && (static_cast<unsigned char>(utf8[at]) & 0xC0) == 0x80)
        --at;
    return at;
}

} // namespace

char32_t Utf8Text::codePoint(QByteArrayView utf8, qsizetype& at) {
    const auto byte = [&](qsizetype i) { return char32_t(static_cast<unsigned char>(utf8[i])); };
    const char32_t first = byte(at);
    if (first < 0x80) {
        ++at;
        return first;
    }
    const int length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : 2;
    char32_t c = first & (0x7F >> length);
    for (int i = 1; i < length && at + i < utf8.size(); ++i)
        c = (c << 6) | (byte(at + i) & 0x3F);
    at += length;
    return c;
}

QByteArrayView Utf8Text::trimmed(QByteArrayView utf8) {
    // Most texts start and end with a character that is plainly no blank: a visible ASCII
    // character, or one whose first byte comes after those of every blank (the last, U+3000, starts
    // with E3), such as a Chinese character.
    const auto plain = [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte > ' ' && byte < 0x80) || (byte >= 0xE4 && byte <= 0xF4);
    };
    if (utf8.isEmpty() || (plain(utf8.front()) && plain(utf8[startBefore(utf8, utf8.size())])))
        return utf8;
    qsizetype begin = 0;
    while (begin < utf8.size()) {
        qsizetype next = begin;
        if (!isSpace(codePoint(utf8, next)))
            break;
        begin = next;
    }
    qsizetype end = utf8.size();
    while (end > begin) {
        const qsizetype start = startBefore(utf8, end);
        qsizetype at = start;
        if (!isSpace(codePoint(utf8, at)))
            break;
        end = start;
    }
    return utf8.sliced(begin, end - begin);
}

bool Utf8Text::hasHan(QByteArrayView utf8) {
    for (qsizetype at = 0; at < utf8.size();) {
        if (static_cast<unsigned char>(utf8[at]) < 0x80) {
            ++at;
            continue;
        }
        if (QChar::script(codePoint(utf8, at)) == QChar::Script_Han)
            return true;
    }
    return false;
}

bool Utf8Text::isAscii(QByteArrayView bytes) {
    const char* next = bytes.data();
    const char* const end = next + bytes.size();
    std::uint64_t word;
    for (; end - next >= 8; next += 8) {
        std::memcpy(&word, next, 8);
        if (word & 0x8080808080808080u)
            return false;
    }
    for (; next != end; ++next)
        if (static_cast<unsigned char>(*next) >= 0x80)
            return false;
    return true;
}

} // namespace zanvoro
