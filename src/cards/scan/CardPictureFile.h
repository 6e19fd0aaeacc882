#pragma once

#include <QImage>
#include <QString>

namespace zanvoro {

// A picture file of a card taken into memory. A picture larger than the reading needs is scaled
// down while it is decoded (a photo of forty million pixels never takes its full size in memory);
// the orientation a camera wrote into the file is applied.
class CardPictureFile {
public:
    // The longest side a picture is read at: a card filling it is read at well over 300 dpi.
    static constexpr int kLongestSide = 2400;

    // The picture, or a null image with `error` set to the message for the user.
    static QImage load(const QString& path, QString& error);
    // The same for a picture in memory: scaled down when larger.
    static QImage fit(const QImage& picture);
};

} // namespace zanvoro
