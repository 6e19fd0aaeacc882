#pragma once

#include "CardRecord.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace zanvoro {

// A card as a QR code for a phone's camera: the card's vCard 3.0 (without its dated notes, which a
// phone has no place for) in byte mode, error correction M, black modules on white with the quiet
// zone of four modules around them. When the card is too long for the largest code its remark is
// left out; when it is too long even then, AppError says so.
class CardQrCode {
public:
    static constexpr int kQuietZone = 4;
    // Eight pixels a module: a code of a long card (about a hundred modules) is still under 900
    // pixels, and a short one over 250, large enough to be read off a screen.
    static constexpr int kModulePixels = 8;

    // The text the code holds.
    static QByteArray text(const CardRecord& card, const QString& uid);
    static QImage image(const CardRecord& card, const QString& uid, int modulePixels = kModulePixels);
    // Any bytes as a code; AppError when they do not fit.
    static QImage encode(const QByteArray& data, int modulePixels = kModulePixels);
};

} // namespace zanvoro
