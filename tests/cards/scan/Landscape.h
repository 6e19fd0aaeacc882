#pragma once

#include <QImage>

namespace zanvoro::test {

// A picture of no card and no text: a sky over green fields and a large round sun in the middle
// (1200 × 800, in colour).
QImage landscape();

} // namespace zanvoro::test
