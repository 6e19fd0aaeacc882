#include "WireWriter.h"

#include "JetProtocol.h"

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <glib.h>
#include <unistd.h>

static_assert(std::endian::native == std::endian::little, "the stream is written in the machine's order");

namespace zanvoro {

namespace {

constexpr std::size_t flushAt = 1 << 20;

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
    u32(static_cast<std::uint32_t>(std::min<std::size_t>(size, jetwire::maxFrame)));
    raw(data, std::min<std::size_t>(size, jetwire::maxFrame));
}

void WireWriter::utf8AsText(std::string_view utf8) {
    glong units = 0;
    gunichar2* text = g_utf8_to_utf16(utf8.data(), static_cast<glong>(utf8.size()), nullptr, &units, nullptr);
    if (!text) {
        // The library hands out valid UTF-8; anything else is sent as nothing readable.
        u32(1);
        u8(0);
        return;
    }
    bytes(text, static_cast<std::size_t>(units) * 2);
    g_free(text);
}

bool WireWriter::end() {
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
