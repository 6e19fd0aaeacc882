/*
 * Builds the program's fonts from two CJK family names. install() maps those names to Noto CJK
 * faces and makes a 13-pixel Song face the application default, so it must run before anything is
 * drawn. song() and li() only build QFont values.
 */
#include "AppFonts.h"

#include <QApplication>

namespace zanvoro {
namespace {

const QString kSong = QStringLiteral("宋体");
const QString kLi = QStringLiteral("隶书");

QFont makeFont(const QString& family, int pixelSize, bool bold) {
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace

void AppFonts::install() {
    // A substitution applies only where the named family is not installed; the listed faces are
    // tried in order.
    QFont::insertSubstitutions(kSong, {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans CJK")});
    QFont::insertSubstitutions(kLi, {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Serif CJK")});
    QApplication::setFont(song(13));
}

QFont AppFonts::song(int pixelSize, bool bold) {
    return makeFont(kSong, pixelSize, bold);
}

QFont AppFonts::li(int pixelSize, bool bold) {
    return makeFont(kLi, pixelSize, bold);
}

} // namespace zanvoro
