#pragma once

#include <QByteArray>
#include <QStringEncoder>
#include <QStringView>
#include <array>
#include <cstdint>

namespace zanvoro {

// Text to GB18030 bytes, as the toolkit's GB18030 encoder gives them, fast: every character of the
// basic plane is looked up in a table that the toolkit's encoder fills once per process; text with
// surrogates (characters beyond the basic plane) goes through the toolkit's encoder itself.
class Gb18030Encoder {
public:
    Gb18030Encoder();

    // At most this many bytes for a text of `length` UTF-16 units.
    static qsizetype requiredSpace(qsizetype length) { return 4 * length; }
    // Writes the bytes of `text` from `out` on; gives the end of what it wrote.
    char* appendToBuffer(char* out, QStringView text);
    QByteArray encode(QStringView text);

private:
    // A character's bytes (up to four, first byte lowest) and their count in the top byte.
    using Table = std::array<std::uint64_t, 0x10000>;
    static const Table* table();

    const Table* m_table;
    QStringEncoder m_fallback;
};

} // namespace zanvoro
