#pragma once

#include <QFont>
#include <QString>

namespace zanvoro {

// The program's type faces. "宋体" and "隶书" are mapped to installed CJK faces once, at start-up,
// so that every machine draws the same face.
class AppFonts {
public:
    static void install();
    static QFont song(int pixelSize, bool bold = false);
    static QFont li(int pixelSize, bool bold = false);
};

} // namespace zanvoro
