#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zanvoro {

// Writes the frames of the helper's stream (see JetProtocol.h) to standard output. A frame is built in
// memory and written whole; a failed write (the reader has gone) ends the process.
class WireWriter {
public:
    WireWriter();
    ~WireWriter();

    void begin(char tag);
    void u8(std::uint8_t v);
    void u16(std::uint16_t v);
    void u32(std::uint32_t v);
    void u64(std::uint64_t v);
    void f64(double v);
    void bytes(const void* data, std::size_t size); // u32 length, then the bytes
    void utf8AsText(std::string_view utf8);         // u32 length, then the text as UTF-16LE
    // Returns false when the frame is longer than a frame may be (nothing is written then).
    bool end();
    void flush();

private:
    void raw(const void* data, std::size_t size);
    std::string m_frame;
    std::string m_out;
};

} // namespace zanvoro
