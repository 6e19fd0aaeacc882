#include "CardQrReader.h"

#include <ReadBarcode.h>
#include <algorithm>

namespace zanvoro {
namespace {

// Above this side a picture is not enlarged for another look: its modules are large enough.
constexpr int kLargestLook = 3200;

QList<CardQrReader::Code> look(const QImage& luminance, ZXing::Binarizer binarizer, double scale) {
    const ZXing::ImageView view(luminance.constBits(), luminance.width(), luminance.height(),
                                ZXing::ImageFormat::Lum, static_cast<int>(luminance.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(true);
    hints.setTryRotate(false); // a QR code is found at any angle without it
    hints.setBinarizer(binarizer);
    QList<CardQrReader::Code> codes;
    for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints)) {
        if (!result.isValid())
            continue;
        CardQrReader::Code code;
        const ZXing::ByteArray& bytes = result.bytes();
        code.bytes =
            QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
        for (const ZXing::PointI& point : result.position())
            code.corners.append(QPoint(qRound(point.x / scale), qRound(point.y / scale)));
        codes.append(code);
    }
    return codes;
}

} // namespace

QList<CardQrReader::Code> CardQrReader::read(const QImage& grey) {
    const QImage luminance =
        grey.format() == QImage::Format_Grayscale8 ? grey : grey.convertToFormat(QImage::Format_Grayscale8);
    return luminance.isNull() ? QList<Code>() : look(luminance, ZXing::Binarizer::LocalAverage, 1);
}

QList<CardQrReader::Code> CardQrReader::readThoroughly(const QImage& grey) {
    const QImage luminance =
        grey.format() == QImage::Format_Grayscale8 ? grey : grey.convertToFormat(QImage::Format_Grayscale8);
    if (luminance.isNull())
        return {};
    if (QList<Code> codes = look(luminance, ZXing::Binarizer::LocalAverage, 1); !codes.isEmpty())
        return codes;
    // In a photo a code's modules are two or three pixels, blurred and blocky from the JPEG coder;
    // twice the size, the modules' edges fall between pixels less. A clean scan's code is sometimes
    // read only with the threshold taken from the whole picture rather than from each
    // neighbourhood.
    if (2 * std::max(luminance.width(), luminance.height()) <= kLargestLook) {
        const QImage doubled =
            luminance.scaled(luminance.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (QList<Code> codes = look(doubled, ZXing::Binarizer::LocalAverage, 2); !codes.isEmpty())
            return codes;
    }
    return look(luminance, ZXing::Binarizer::GlobalHistogram, 1);
}

} // namespace zanvoro
