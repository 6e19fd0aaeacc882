/*
 * Builds each frame of the helper's stream in memory and collects whole frames after the magic
 * bytes. begin puts the tag and four placeholder bytes, the value methods append fields in machine
 * order, and end writes the payload length into the placeholder and moves the frame to the output
 * buffer. That buffer goes to standard output once it reaches a megabyte, and on flush. The caller
 * needs that flush at the end, as the destructor writes nothing.
 */
#include "WireWriter.h"

#include "JetProtocol.h"

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

// Values are copied as they lie in memory, so only a little-endian machine gives the stream's byte
// order.
static_assert(std::endian::native == std::endian::little, "the stream is written in the machine's order");

namespace zanvoro {

namespace {

constexpr std::size_t flushAt = 1 << 20;

// A short write goes on from where it stopped. An error or a zero return ends the process with
// status 3.
void writeAll(const std::string& data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, p, left);
        if (n <= 0)
            std::_Exit(3);
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

} // namespace

WireWriter::WireWriter() {
    m_out.append(jetwire::magic, jetwire::magicSize);
}

WireWriter::~WireWriter() = default;

void WireWriter::begin(char tag) {
    m_frame.clear();
    m_frame.push_back(tag);
    m_frame.append(4, '\0');
}

void WireWriter::raw(const void* data, std::size_t size) {
    m_frame.append(static_cast<const char*>(data), size);
}

void WireWriter::u8(std::uint8_t v) {
    raw(&v, 1);
}
void WireWriter::u16(std::uint16_t v) {
    raw(&v, 2);
}
void WireWriter::u32(std::uint32_t v) {
    raw(&v, 4);
}
void WireWriter::u64(std::uint64_t v) {
    raw(&v, 8);
}
void WireWriter::f64(double v) {
    raw(&v, 8);
}

void WireWriter::bytes(const void* data, std::size_t size) {
    // Data longer than jetwire::maxFrame is cut to that length, but its frame then passes the
    // limit, so end refuses it.
    u32(static_cast<std::uint32_t>(std::min<std::size_t>(size, jetwire::maxFrame)));
    raw(data, std::min<std::size_t>(size, jetwire::maxFrame));
}

void WireWriter::utf8AsText(std::string_view utf8) {
    // Written in place: the length first, then the UTF-16 units as they are decoded, into room for
    // the most units the text can have (one per byte), cut to what was written.
    const std::size_t lengthAt = m_frame.size();
    m_frame.resize(lengthAt + 4 + utf8.size() * 2);
    auto* out = reinterpret_cast<unsigned char*>(m_frame.data() + lengthAt + 4);
    const auto unit = [&out](std::uint32_t u) {
        *out++ = static_cast<unsigned char>(u);
        *out++ = static_cast<unsigned char>(u >> 8);
    };
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* const end = p + utf8.size();
    bool valid = true;
    while (p < end && valid) {
        std::uint32_t c = *p++;
        if (c < 0x80) {
            unit(c);
            continue;
        }
        int more = 0;
        // Lead bytes 0xc0 and 0xc1 could only start overlong forms, and 0xf5 upward only code
        // points past U+10FFFF; a lone continuation byte also falls to the invalid branch.
        if (c >= 0xf0 && c < 0xf5) {
            c &= 0x07;
            more = 3;
        } else if (c >= 0xe0 && c < 0xf0) {
            c &= 0x0f;
            more = 2;
        } else if (c >= 0xc2 && c < 0xe0) {
            c &= 0x1f;
            more = 1;
        } else {
            valid = false;
        }
        for (int i = 0; i < more && valid; ++i) {
            if (p == end || (*p & 0xc0) != 0x80)
                valid = false;
            else
                c = c << 6 | (*p++ & 0x3f);
        }
        // Rejects overlong three- and four-byte forms, surrogate code points and values past
        // U+10FFFF.
        if (!valid || (more == 2 && (c < 0x800 || (c >= 0xd800 && c < 0xe000))) ||
            (more == 3 && (c < 0x10000 || c > 0x10ffff))) {
            valid = false;
        } else if (c >= 0x10000) {
            // U+1F600 gives 0xF600 after the subtraction, so its units are 0xD83D and 0xDE00.
            unit(0xd800 + ((c - 0x10000) >> 10));
            unit(0xdc00 + ((c - 0x10000) & 0x3ff));
        } else {
            unit(c);
        }
    }
    if (!valid) {
        // The library hands out valid UTF-8; anything else goes on as a text the reader refuses.
        m_frame.resize(lengthAt);
        // A length of one byte is not a whole UTF-16 unit.
        u32(1);
        u8(0);
        return;
    }
    const std::size_t written = std::size_t(reinterpret_cast<char*>(out) - m_frame.data());
    m_frame.resize(written);
    const auto bytes = static_cast<std::uint32_t>(written - lengthAt - 4);
    std::memcpy(m_frame.data() + lengthAt, &bytes, 4);
}

bool WireWriter::end() {
    // The length counts only the payload, not the tag and length bytes.
    const std::size_t payload = m_frame.size() - jetwire::frameHeaderSize;
    if (payload > jetwire::maxFrame)
        return false;
    const auto length = static_cast<std::uint32_t>(payload);
    std::memcpy(m_frame.data() + 1, &length, 4);
    m_out += m_frame;
    if (m_out.size() >= flushAt)
        flush();
    return true;
}

void WireWriter::flush() {
    writeAll(m_out);
    m_out.clear();
}

} // namespace zanvoro
