#pragma once

#include "MessageBoxes.h"

#include <source_location>

namespace zanvoro::test {

// The one message box shown since the boxes shown were last cleared. When none or more than one
// was shown, the test fails at the caller's line, naming the texts shown, and ends there.
const ShownMessage& oneBoxShown(const std::source_location& where = std::source_location::current());

} // namespace zanvoro::test
