#include "CardQrReader.h"

#include <ReadBarcode.h>

namespace zanvoro {

QList<CardQrReader::Code> CardQrReader::read(const QImage& grey) {
    const QImage luminance =
        grey.format() == QImage::Format_Grayscale8 ? grey : grey.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(luminance.constBits(), luminance.width(), luminance.height(),
                                ZXing::ImageFormat::Lum, static_cast<int>(luminance.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(true);
    hints.setTryRotate(false); // a QR code is found at any angle without it
    QList<Code> codes;
    for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints)) {
        if (!result.isValid())
            continue;
        Code code;
        const ZXing::ByteArray& bytes = result.bytes();
        code.bytes =
            QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
        const ZXing::Position& position = result.position();
        for (const ZXing::PointI& point : position)
            code.corners.append(QPoint(point.x, point.y));
        codes.append(code);
    }
    return codes;
}

} // namespace zanvoro
