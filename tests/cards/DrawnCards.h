#pragma once

#include "CardRecord.h"

#include <QImage>
#include <QString>

namespace zanvoro::test {

// Pictures of business cards for the scanning's tests: a white card with the name set large, the
// company and the mobile number below it, and the card's QR code on the right.
class DrawnCards {
public:
    // A card as drawn at 300 dots an inch (1050 × 600), or scaled by `scale`.
    static QImage picture(const CardRecord& card, double scale = 1.0);
    // A photo of the card, drawn without its code, lying on a desk: turned, seen a little from the
    // side, the desk around it darker to one side (1500 × 1100), so that only its text can be read.
    static QImage onADesk(const CardRecord& card);
    // The picture saved as a file in the folder; returns its path.
    static QString save(const CardRecord& card, const QString& folder, const QString& name,
                        double scale = 1.0);
};

} // namespace zanvoro::test
