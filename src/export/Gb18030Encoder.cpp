#include "Gb18030Encoder.h"

#include <QString>
#include <memory>

namespace zanvoro {
namespace {

bool isSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}

// Length of the GB18030 sequence that starts with these bytes: one for ASCII, four when the second
// byte is a digit, two otherwise.
int sequenceLength(const char* at, const char* end) {
    const auto first = static_cast<unsigned char>(at[0]);
    if (first < 0x80)
        return 1;
    if (end - at < 2)
        return 0;
    const auto second = static_cast<unsigned char>(at[1]);
    return second >= 0x30 && second <= 0x39 ? 4 : 2;
}

} // namespace

const Gb18030Encoder::Table* Gb18030Encoder::table() {
    // Every character of the basic plane but the surrogates, encoded in one call, then cut into
    // one sequence per character. A toolkit whose output cannot be cut so leaves no table.
    static const std::unique_ptr<Table> built = []() -> std::unique_ptr<Table> {
        QString all;
        all.reserve(0x10000);
        for (char32_t c = 0; c < 0x10000; ++c)
            if (!isSurrogate(static_cast<char16_t>(c)))
                all.append(QChar(static_cast<char16_t>(c)));
        QStringEncoder encoder("GB18030", QStringConverter::Flag::Stateless);
        const QByteArray bytes = encoder.encode(all);
        if (encoder.hasError())
            return nullptr;
        auto table = std::make_unique<Table>();
        table->fill(0);
        const char* at = bytes.constData();
        const char* end = at + bytes.size();
        for (const QChar c : std::as_const(all)) {
            const int length = sequenceLength(at, end);
            if (length == 0 || end - at < length)
                return nullptr;
            std::uint64_t entry = static_cast<std::uint64_t>(length) << 56;
            for (int i = 0; i < length; ++i)
                entry |= static_cast<std::uint64_t>(static_cast<unsigned char>(at[i])) << (8 * i);
            (*table)[c.unicode()] = entry;
            at += length;
        }
        return at == end ? std::move(table) : nullptr;
    }();
    return built.get();
}

Gb18030Encoder::Gb18030Encoder()
    : m_table(table())
    , m_fallback("GB18030", QStringConverter::Flag::Stateless) {}

char* Gb18030Encoder::appendToBuffer(char* out, QStringView text) {
    if (m_table) {
        bool plain = true;
        for (const QChar c : text)
            plain = plain && !isSurrogate(c.unicode());
        if (plain) {
            for (const QChar c : text) {
                const std::uint64_t entry = (*m_table)[c.unicode()];
                const int length = static_cast<int>(entry >> 56);
                for (int i = 0; i < length; ++i)
                    *out++ = static_cast<char>((entry >> (8 * i)) & 0xFF);
            }
            return out;
        }
    }
    return m_fallback.appendToBuffer(out, text);
}

QByteArray Gb18030Encoder::encode(QStringView text) {
    QByteArray bytes(requiredSpace(text.size()), Qt::Uninitialized);
    bytes.resize(appendToBuffer(bytes.data(), text) - bytes.constData());
    return bytes;
}

} // namespace zanvoro
