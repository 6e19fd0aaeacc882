/*
 * Holds one Leptonica picture and owns it alone: the destructor and move assignment free it, and a
 * move leaves the source empty. fromGrey and toGrey copy 8-bit grey pixels between a QImage and
 * that picture, byte by byte.
 */
#include "LeptPicture.h"

#include <leptonica/allheaders.h>
#include <utility>

namespace zanvoro {

LeptPicture::LeptPicture(Pix* pix)
    : m_pix(pix) {}

LeptPicture::~LeptPicture() {
    if (m_pix)
        pixDestroy(&m_pix);
}

LeptPicture::LeptPicture(LeptPicture&& other) noexcept
    : m_pix(std::exchange(other.m_pix, nullptr)) {}

// Frees the picture it holds before taking the other's, so none is lost. A move onto itself is
// skipped, because it would otherwise free its own picture.
LeptPicture& LeptPicture::operator=(LeptPicture&& other) noexcept {
    if (this != &other) {
        if (m_pix)
            pixDestroy(&m_pix);
        m_pix = std::exchange(other.m_pix, nullptr);
    }
    return *this;
}

LeptPicture LeptPicture::fromGrey(const QImage& picture) {
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    Pix* pix = pixCreate(grey.width(), grey.height(), 8);
    // An allocation failure gives an empty picture, which callers can test with operator bool.
    if (!pix)
        return {};
    l_uint32* data = pixGetData(pix);
    const int wpl = pixGetWpl(pix);
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        // Leptonica rows are `wpl` 32-bit words long, padded, so each row start comes from wpl
        // rather than the width.
        l_uint32* line = data + y * wpl;
        for (int x = 0; x < grey.width(); ++x)
            SET_DATA_BYTE(line, x, row[x]);
    }
    return LeptPicture(pix);
}

QImage LeptPicture::toGrey() const {
    if (!m_pix)
        return {};
    // An 8-bit picture without a colour map is only cloned, which gives another reference; any
    // other is converted. Either way, the pixDestroy at the end releases just that reference or
    // copy.
    Pix* eight =
        pixGetDepth(m_pix) == 8 && !pixGetColormap(m_pix) ? pixClone(m_pix) : pixConvertTo8(m_pix, 0);
    if (!eight)
        return {};
    const int width = pixGetWidth(eight);
    const int height = pixGetHeight(eight);
    QImage grey(width, height, QImage::Format_Grayscale8);
    const l_uint32* data = pixGetData(eight);
    const int wpl = pixGetWpl(eight);
    for (int y = 0; y < height; ++y) {
        uchar* row = grey.scanLine(y);
        const l_uint32* line = data + y * wpl;
        for (int x = 0; x < width; ++x)
            row[x] = static_cast<uchar>(GET_DATA_BYTE(line, x));
    }
    pixDestroy(&eight);
    return grey;
}

} // namespace zanvoro
