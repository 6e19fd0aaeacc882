#pragma once

#include "CardRecord.h"

#include <QImage>
#include <QString>
#include <functional>
#include <memory>

namespace zanvoro {

// What reading the picture of a business card gave.
struct CardScanResult {
    CardRecord card;       // the fields read (classPath empty, no notes); a field not found is empty
    QImage picture;        // the picture as read, straightened, for showing beside the form
    QString error;         // empty when read; else the message to show the user
    bool codeRead = false; // the fields came (also) from a QR code holding a card
};

// Reads the picture of a business card into a card: the picture straightened and its light evened
// out, the text read with the place and size of every line, the fields filled from the lines, and a
// QR code holding a vCard or a MECARD read ahead of the text. One reader per thread; the
// constructor loads the text engines once (slow), each read reuses them.
class CardPictureReader {
public:
    // `cancelled` is asked between the engines' loads; a reader made while it said yes is not to
    // be used, only destroyed.
    explicit CardPictureReader(const std::function<bool()>& cancelled = {});
    ~CardPictureReader();
    CardPictureReader(const CardPictureReader&) = delete;
    CardPictureReader& operator=(const CardPictureReader&) = delete;

    // Reads one picture file (JPEG, PNG, TIFF, BMP). `cancelled` is asked between the stages and
    // inside the long ones; a cancelled read gives an empty result (no card, no picture, no error).
    // A file that is not a picture, or a picture without any text, gives an error; a huge picture
    // is scaled down, never refused for its size.
    CardScanResult read(const QString& path, const std::function<bool()>& cancelled = {});

    // The same for a picture already in memory.
    CardScanResult read(const QImage& picture, const std::function<bool()>& cancelled = {});

private:
    struct Engines;
    std::unique_ptr<Engines> m_engines;
};

} // namespace zanvoro
