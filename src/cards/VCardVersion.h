#pragma once

namespace zanvoro {

// The three vCard versions in use. 2.1 is what older phones write; 3.0 is what phone cameras read
// from a QR code; 4.0 is what the program writes by default.
enum class VCardVersion { V21, V30, V40 };

} // namespace zanvoro
