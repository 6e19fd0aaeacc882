/*
 * Decodes values in named character sets, caching one stateless decoder per canonical charset
 * name, and checks bytes for well-formed UTF-8. Utf8Validity keeps its state between feed() calls,
 * so a file can be checked chunk by chunk, and a character split across two chunks is still
 * checked whole.
 */
#include "VCardCharset.h"

#include <cstdint>
#include <cstring>

namespace zanvoro {
namespace {

QString canonical(const QString& name) {
    // Names are trimmed and upper-cased, and the GB family maps to GB18030, its superset, so " gbk
    // " and GB2312 share one decoder.
    const QString upper = name.trimmed().toUpper();
    if (upper == QLatin1String("GB2312") || upper == QLatin1String("GBK") ||
        upper == QLatin1String("CP936") || upper == QLatin1String("GB18030") ||
        upper == QLatin1String("X-GBK"))
        return QStringLiteral("GB18030");
    if (upper == QLatin1String("UTF8"))
        return QStringLiteral("UTF-8");
    if (upper == QLatin1String("BIG-5") || upper == QLatin1String("BIG5-HKSCS"))
        return QStringLiteral("BIG5");
    return upper;
}

} // namespace

bool VCardCharset::decode(const QString& name, QByteArrayView bytes, QString& text) {
    const QString key = canonical(name);
    // A decoder is made once per canonical name and cached; a name the toolkit cannot decode
    // returns false and is not cached, so it is tried again on each call.
    auto found = m_decoders.find(key);
    if (found == m_decoders.end()) {
        auto decoder =
            std::make_unique<QStringDecoder>(key.toLatin1().constData(), QStringConverter::Flag::Stateless);
        if (!decoder->isValid())
            return false;
        found = m_decoders.emplace(key, std::move(decoder)).first;
    }
    text = found->second->decode(bytes);
    return true;
}

bool VCardCharset::isValidUtf8(QByteArrayView bytes) {
    Utf8Validity validity;
    validity.feed(bytes);
    return validity.valid();
}

QString VCardCharset::fromGb18030(QByteArrayView bytes) {
    QStringDecoder decoder("GB18030", QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

// The well-formed sequences of Unicode's table 3-7: no overlong forms, no surrogates, nothing
// above U+10FFFF.
void Utf8Validity::feed(QByteArrayView bytes) {
    const char* next = bytes.data();
    const char* const end = next + bytes.size();
    while (next != end) {
        if (!m_valid)
            return;
        // Between characters, runs of ASCII go eight bytes at a time, and whole characters of two or
        // three bytes that need no check beyond their continuation bytes one at a time.
        if (m_pending == 0) {
            // E0 and ED are left out of this path because their second byte has a narrower range;
            // fewer than three bytes left also falls through to the check byte by byte.
            for (;;) {
                std::uint64_t word;
                while (end - next >= 8 && (std::memcpy(&word, next, 8), (word & 0x8080808080808080u) == 0))
                    next += 8;
                if (end - next < 3)
                    break;
                const auto b0 = static_cast<unsigned char>(next[0]);
                const auto b1 = static_cast<unsigned char>(next[1]);
                const auto b2 = static_cast<unsigned char>(next[2]);
                if (b0 < 0x80)
                    ++next;
                else if (b0 >= 0xC2 && b0 <= 0xDF && (b1 & 0xC0) == 0x80)
                    next += 2;
                else if (((b0 >= 0xE1 && b0 <= 0xEC) || b0 == 0xEE || b0 == 0xEF) && (b1 & 0xC0) == 0x80 &&
                         (b2 & 0xC0) == 0x80)
                    next += 3;
                else
                    break;
            }
            if (next == end)
                return;
        }
        const unsigned b = static_cast<unsigned char>(*next++);
        // A line fold inside a multi-byte character is passed over: m_fold is 1 after CR, 2 after
        // LF (with or without CR), and a space or tab returns it to 0; any other byte there makes
        // the text invalid.
        if (m_pending > 0 && (m_fold > 0 || b == '\r' || b == '\n')) {
            if (m_fold == 0 && b == '\r')
                m_fold = 1;
            else if (m_fold <= 1 && b == '\n')
                m_fold = 2;
            else if (m_fold == 2 && (b == ' ' || b == '\t'))
                m_fold = 0;
            else
                m_valid = false;
            continue;
        }
        if (m_pending > 0) {
            // The allowed range is narrowed only for the first continuation byte, and reset to 80
            // to BF after it.
            if (b < m_lowest || b > m_highest) {
                m_valid = false;
                return;
            }
            --m_pending;
            m_lowest = 0x80;
            m_highest = 0xBF;
            continue;
        }
        m_lowest = 0x80;
        m_highest = 0xBF;
        if (b < 0x80)
            continue;
        if (b >= 0xC2 && b <= 0xDF) {
            m_pending = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            m_pending = 2;
            // E0 needs A0 or above next (no overlong forms), ED at most 9F (no surrogates); F0
            // needs 90 or above and F4 at most 8F (nothing above U+10FFFF), so E0 80 80 fails at
            // its second byte.
            if (b == 0xE0)
                m_lowest = 0xA0;
            else if (b == 0xED)
                m_highest = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            m_pending = 3;
            if (b == 0xF0)
                m_lowest = 0x90;
            else if (b == 0xF4)
                m_highest = 0x8F;
        } else {
            // C0, C1, F5 to FF and stray continuation bytes are never a valid lead byte.
            m_valid = false;
        }
    }
}

} // namespace zanvoro
