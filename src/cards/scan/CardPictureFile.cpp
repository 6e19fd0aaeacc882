/*
 * Reads a picture file into memory with the orientation the file records applied, scaled so that
 * its longest side is at most kLongestSide; fit applies the same limit to a picture already in
 * memory.
 */
#include "CardPictureFile.h"

#include <QFileInfo>
#include <QImageReader>

namespace zanvoro {
namespace {

// Keeps the aspect ratio: 6000×4000 gives 2400×1600, while 2000×1500 is returned as it stands.
QSize fitted(QSize size) {
    const int longest = qMax(size.width(), size.height());
    if (longest <= CardPictureFile::kLongestSide)
        return size;
    return size.scaled(CardPictureFile::kLongestSide, CardPictureFile::kLongestSide, Qt::KeepAspectRatio);
}

} // namespace

QImage CardPictureFile::load(const QString& path, QString& error) {
    const QString name = QFileInfo(path).fileName();
    if (!QFileInfo(path).isFile()) {
        error = QStringLiteral("找不到图片文件“%1”。").arg(name);
        return {};
    }
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // A reader that cannot tell the size before decoding gives an invalid size, so the picture is
    // decoded at full size and scaled by fit afterwards.
    if (size.isValid()) {
        // The reader's allocation limit is for the picture as decoded; a scaled decode is small.
        reader.setAllocationLimit(0);
        reader.setScaledSize(fitted(size));
    }
    QImage picture = reader.read();
    if (picture.isNull()) {
        error = QStringLiteral("文件“%1”不是可以读取的图片（JPEG、PNG、TIFF 或 BMP），没有读取。").arg(name);
        return {};
    }
    // Returns the picture unchanged when the decode already fits.
    return fit(picture);
}

QImage CardPictureFile::fit(const QImage& picture) {
    const QSize size = fitted(picture.size());
    if (size == picture.size())
        return picture;
    return picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace zanvoro
