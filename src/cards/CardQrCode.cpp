/*
 * Turns a card into a QR code image. The card is written as a vCard 3.0 without dated notes. If
 * that text does not fit in a code, it is written again without the remark. The chosen bytes are
 * encoded by libqrencode in byte mode with error correction M and drawn as dark squares on white.
 */
#include "CardQrCode.h"

#include "AppError.h"
#include "CardToVCard.h"
#include "VCardWriter.h"

#include <QBuffer>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <qrencode.h>

namespace zanvoro {
namespace {

QByteArray vcard(const CardRecord& card, const QString& uid, bool remark) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    VCardWriter writer(buffer, VCardVersion::V30);
    CardToVCard::write(writer, card, uid, {.datedNotes = false, .remark = remark});
    return bytes;
}

struct QrCodeFree {
    void operator()(QRcode* code) const { QRcode_free(code); }
};
using QrCodePtr = std::unique_ptr<QRcode, QrCodeFree>;

// Version 0 lets libqrencode pick the smallest version that fits. A null result means the data
// could not be encoded.
QrCodePtr encodeBytes(const QByteArray& data) {
    return QrCodePtr(QRcode_encodeData(static_cast<int>(data.size()),
                                       reinterpret_cast<const unsigned char*>(data.constData()), 0,
                                       QR_ECLEVEL_M));
}

QString tooLong() {
    return QStringLiteral("名片的内容太多，无法生成二维码！");
}

} // namespace

// The trial code is freed at once; only its success decides which text is kept.
QByteArray CardQrCode::text(const CardRecord& card, const QString& uid) {
    const QByteArray full = vcard(card, uid, true);
    if (QrCodePtr(encodeBytes(full)))
        return full;
    return vcard(card, uid, false);
}

QImage CardQrCode::image(const CardRecord& card, const QString& uid, int modulePixels) {
    return encode(text(card, uid), modulePixels);
}

QImage CardQrCode::encode(const QByteArray& data, int modulePixels) {
    // errno is cleared so that a stale value is not taken as the cause. ERANGE and EINVAL are
    // reported as a card that is too long.
    errno = 0;
    const QrCodePtr code = encodeBytes(data);
    if (!code) {
        if (errno == ERANGE || errno == EINVAL)
            throw AppError(tooLong());
        throw AppError(QStringLiteral("生成二维码出错：%1").arg(QString::fromLocal8Bit(strerror(errno))));
    }
    const int width = code->width;
    // For example, width 25 with a quiet zone of 4 and 8 pixels a module gives (25 + 8) × 8 = 264
    // pixels a side.
    const int side = (width + 2 * kQuietZone) * modulePixels;
    QImage image(side, side, QImage::Format_Grayscale8);
    image.fill(255);
    for (int y = 0; y < width; ++y) {
        const unsigned char* row = code->data + static_cast<qsizetype>(y) * width;
        for (int x = 0; x < width; ++x) {
            // The lowest bit of each module byte marks a dark module.
            if (!(row[x] & 1))
                continue;
            for (int py = 0; py < modulePixels; ++py) {
                uchar* line = image.scanLine((y + kQuietZone) * modulePixels + py);
                std::fill_n(line + (x + kQuietZone) * modulePixels, modulePixels, uchar(0));
            }
        }
    }
    return image;
}

} // namespace zanvoro
