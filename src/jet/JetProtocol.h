#pragma once

#include <cstdint>

// The stream the helper program zanvoro-jet writes to its standard output. All numbers are little
// endian. It opens with the four bytes "ZJET" and a version byte, then frames follow, each a tag byte,
// a 32-bit payload length and the payload:
//
//   'T' a table:   str name, u16 column count, per column: str name, u8 type (JetWireType)
//   'R' a row:     per column of the table last sent: u8 0 (null) or 1, then when 1 the value:
//                  Boolean u8 0/1, Integer i64, Real f64, DateTime f64 (days since 1899-12-30, the
//                  file's own value), Text/Memo/Binary/Other u32 length and the bytes (text UTF-16LE)
//   'E' the end:   u64 the number of 'T' (listing) or 'R' (rows) frames sent before it
//   'F' a failure: str what went wrong; the helper then exits with a status other than 0
//
// where str is a u32 byte length and that many bytes of UTF-16LE text.
namespace zanvoro::jetwire {

inline constexpr char magic[] = {'Z', 'J', 'E', 'T', 1};
inline constexpr int magicSize = 5;
inline constexpr int frameHeaderSize = 5;
// No frame is longer; a longer value is refused by the helper and a longer frame by the reader.
inline constexpr std::uint32_t maxFrame = 256u * 1024 * 1024;

enum Tag : std::uint8_t { TableTag = 'T', RowTag = 'R', EndTag = 'E', FailureTag = 'F' };

// The order of JetType, as one byte.
enum Type : std::uint8_t { Boolean, Integer, Real, DateTime, Text, Memo, Binary, Other, TypeCount };

} // namespace zanvoro::jetwire
