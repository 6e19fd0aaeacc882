#pragma once

#include "TextLine.h"

#include <QImage>
#include <QList>
#include <functional>
#include <memory>

namespace tesseract {
class TessBaseAPI;
}

namespace zanvoro {

// The text engine, loaded once, reading the lines of a card's picture in Chinese and English.
class CardTextReader {
public:
    // `cancelled` is asked between the engines' loads; once it says yes no more are loaded.
    explicit CardTextReader(const std::function<bool()>& cancelled = {});
    ~CardTextReader();
    CardTextReader(const CardTextReader&) = delete;
    CardTextReader& operator=(const CardTextReader&) = delete;

    // Whether the engines and their language data could be loaded.
    bool ready() const;

    // How far the picture is turned from upright: 0, 90, 180 or 270 degrees clockwise, judged from
    // the shapes of its letters; 0 when it cannot be told.
    int orientation(const QImage& grey);

    // The lines of a grey picture, top to bottom, with their places and sizes. `cancelled` is asked
    // while the engine reads; a cancelled reading gives what was read so far.
    QList<TextLine> lines(const QImage& grey, const std::function<bool()>& cancelled);
    // The same for text set top to bottom (columns read right to left).
    QList<TextLine> verticalLines(const QImage& grey, const std::function<bool()>& cancelled);

    // The mean confidence of the last reading, 0..100.
    int lastConfidence() const { return m_lastConfidence; }

private:
    QList<TextLine> read(tesseract::TessBaseAPI& engine, const QImage& grey, bool vertical,
                         const std::function<bool()>& cancelled);

    QList<TextLine> readAgain(tesseract::TessBaseAPI& engine, const QImage& grey,
                              const QList<TextLine>& lines, const std::function<bool()>& cancelled);

    QList<TextLine> readLarge(const QImage& grey, const QList<QRect>& blocks, const QList<TextLine>& lines,
                              const std::function<bool()>& cancelled);

    // Below this confidence a line is read again part by part.
    static constexpr float kDoubt = 85;

    std::unique_ptr<tesseract::TessBaseAPI> m_horizontal;
    std::unique_ptr<tesseract::TessBaseAPI> m_vertical;
    std::unique_ptr<tesseract::TessBaseAPI> m_orientation;
    std::unique_ptr<tesseract::TessBaseAPI> m_chinese;
    bool m_ready = false;
    bool m_verticalReady = false;
    bool m_orientationReady = false;
    int m_lastConfidence = 0;
};

} // namespace zanvoro
