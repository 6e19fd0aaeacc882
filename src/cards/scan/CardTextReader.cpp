#include "CardTextReader.h"

#include "InkProfile.h"
#include "LargeLines.h"
#include "LineReadings.h"
#include "ScanText.h"

#include <QRegularExpression>
#include <algorithm>
#include <cstring>
#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/osdetect.h>
#include <tesseract/resultiterator.h>

namespace zanvoro {
namespace {

bool askCancelled(void* cancelled, int /*words*/) {
    const auto& ask = *static_cast<const std::function<bool()>*>(cancelled);
    return ask && ask();
}

bool load(tesseract::TessBaseAPI& engine, const char* languages) {
    if (engine.Init(nullptr, languages, tesseract::OEM_LSTM_ONLY) != 0)
        return false;
    engine.SetVariable("debug_file", "/dev/null");
    engine.SetVariable("preserve_interword_spaces", "1");
    return true;
}

// The parts of a line between blank gaps wider than the line is high: a name set large with its
// title set small beside it, two labelled numbers on one line. Each part's box is drawn tight.
QList<QRect> partsOf(const QImage& grey, const QRect& line) {
    const QRect box = line.intersected(grey.rect());
    if (box.isEmpty())
        return {};
    int darkest = 255;
    int lightest = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = box.left(); x <= box.right(); ++x) {
            darkest = std::min<int>(darkest, row[x]);
            lightest = std::max<int>(lightest, row[x]);
        }
    }
    const int threshold = (darkest + lightest) / 2;
    if (lightest - darkest < 40)
        return {box};
    QList<bool> inked(box.width(), false);
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = box.left(); x <= box.right(); ++x)
            if (row[x] < threshold)
                inked[x - box.left()] = true;
    }
    const int widestGap = box.height() / 2;
    QList<QRect> parts;
    int start = -1;
    int blank = 0;
    for (int x = 0; x <= box.width(); ++x) {
        const bool ink = x < box.width() && inked[x];
        if (ink) {
            if (start < 0)
                start = x;
            blank = 0;
            continue;
        }
        ++blank;
        if (start >= 0 && (blank > widestGap || x == box.width())) {
            const int end = x - blank; // the last inked column
            parts.append(QRect(box.left() + start, box.top(), end - start + 1, box.height()));
            start = -1;
        }
    }
    // Each part's top and bottom drawn to its ink.
    for (QRect& part : parts) {
        int top = part.bottom();
        int bottom = part.top();
        for (int y = part.top(); y <= part.bottom(); ++y) {
            const uchar* row = grey.constScanLine(y);
            for (int x = part.left(); x <= part.right(); ++x)
                if (row[x] < threshold) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                    break;
                }
        }
        if (bottom >= top)
            part = QRect(part.left(), top, part.width(), bottom - top + 1);
    }
    return parts;
}

// The columns of a card set top to bottom: runs of inked picture columns, each drawn tight to its ink.
QList<QRect> columnsOf(const QImage& grey) {
    QList<int> ink = InkProfile::columns(grey, grey.rect());
    // A few dark specks (a photo's grain) down a picture column do not make it part of a column.
    const int specks = std::max(2, grey.height() / 300);
    for (int& count : ink)
        count = count > specks ? count : 0;
    QList<QRect> columns;
    for (const auto& [left, right] : InkProfile::runs(ink, std::max(6, grey.width() / 100))) {
        const QRect strip(left, 0, right - left + 1, grey.height());
        const QList<std::pair<int, int>> rows =
            InkProfile::runs(InkProfile::rows(grey, strip), grey.height());
        if (!rows.isEmpty() && rows.front().second > rows.front().first && right - left >= 8)
            columns.append(QRect(left, rows.front().first, right - left + 1,
                                 rows.front().second - rows.front().first + 1));
    }
    std::reverse(columns.begin(), columns.end()); // read from the right
    return columns;
}

// A column set top to bottom laid out as a line: its characters cut apart where blank rows part
// them (pieces of one character, as in 三 or 总, joined again while they fit a square: a small piece,
// or one a hairline apart) and set side by side, upright as they stand.
QImage laidAcross(const QImage& grey, const QRect& column) {
    QList<std::pair<int, int>> runs; // first and last inked row
    for (const auto& [first, last] : InkProfile::runs(InkProfile::rows(grey, column), 1))
        runs.append({column.top() + first, column.top() + last});
    QList<std::pair<int, int>> cells;
    const int square = column.width() * 11 / 10;
    for (const auto& run : runs) {
        if (!cells.isEmpty() && run.second - cells.back().first + 1 <= square &&
            (cells.back().second - cells.back().first + 1 < column.width() * 6 / 10 ||
             run.second - run.first + 1 < column.width() * 4 / 10 ||
             (run.first - cells.back().second - 1) * 8 <= column.width()))
            cells.back().second = run.second;
        else
            cells.append(run);
    }
    const int gap = column.width() / 4;
    const int margin = column.width() / 2;
    int width = 2 * margin;
    int height = 0;
    for (const auto& cell : cells) {
        width += column.width() + gap;
        height = std::max(height, cell.second - cell.first + 1);
    }
    QImage line(width, height + 2 * margin, QImage::Format_Grayscale8);
    line.fill(255);
    int x = margin;
    for (const auto& cell : cells) {
        const int cellHeight = cell.second - cell.first + 1;
        const int top = margin + (height - cellHeight) / 2;
        for (int y = 0; y < cellHeight; ++y)
            std::memcpy(line.scanLine(top + y) + x, grey.constScanLine(cell.first + y) + column.left(),
                        static_cast<std::size_t>(column.width()));
        x += column.width() + gap;
    }
    return line;
}

// The blocks of a card set across: bands parted by wide blank rows, each cut where a wide blank
// gutter parts its columns (a name and title on the left, the numbers on the right), in reading
// order. The engine reads the lines of two such columns as one where they stand level.
QList<QRect> blocksOf(const QImage& grey) {
    QList<QRect> blocks;
    for (const auto& [top, bottom] :
         InkProfile::runs(InkProfile::rows(grey, grey.rect()), std::max(40, grey.height() / 20))) {
        const QList<int> columns = InkProfile::columns(grey, QRect(0, top, grey.width(), bottom - top + 1));
        for (const auto& [left, right] : InkProfile::runs(columns, std::max(60, grey.width() / 12)))
            blocks.append(QRect(QPoint(left, top), QPoint(right, bottom)));
    }
    return blocks;
}

// The runs of inked rows of a block that no line found covers, each drawn tight to its ink; runs
// too small for text (specks, a rule's remains) are left out.
QList<QRect> uncovered(const QImage& grey, const QRect& block, const QList<TextLine>& lines, int tallest) {
    QList<QRect> missed;
    for (const auto& [first, last] : InkProfile::runs(InkProfile::rows(grey, block), 4)) {
        const int top = block.top() + first;
        const int bottom = block.top() + last;
        if (bottom - top + 1 < 16 || bottom - top + 1 > tallest)
            continue;
        bool covered = false;
        for (const TextLine& line : lines) {
            const int overlap = std::min(bottom, line.box.bottom()) - std::max(top, line.box.top()) + 1;
            if (line.box.intersects(block) && overlap * 2 > bottom - top + 1)
                covered = true;
        }
        if (covered)
            continue;
        const QList<int> columns =
            InkProfile::columns(grey, QRect(block.left(), top, block.width(), bottom - top + 1));
        const QList<std::pair<int, int>> spans = InkProfile::runs(columns, block.width());
        if (spans.isEmpty())
            continue;
        const QRect box(QPoint(block.left() + spans.front().first, top),
                        QPoint(block.left() + spans.back().second, bottom));
        if (box.width() >= box.height()) // a line of text is wider than high
            missed.append(box);
    }
    return missed;
}

// A line read with this confidence is not read again another way.
constexpr float kSure = 90;
// At most so many pieces of ink no line covers are read on their own.
constexpr int kMostMissed = 6;

using Piece = TextReading;

// The line a piece of the picture, read on its own, gives.
TextLine lineFrom(const Piece& piece, const QRect& box) {
    TextLine line;
    line.text = piece.text;
    line.box = box;
    line.size = box.height();
    line.confidence = piece.confidence;
    return line;
}

// Where a line found at `box` stands among the lines, top to bottom: before the first line below
// its middle.
qsizetype placeOf(const QList<TextLine>& lines, const QRect& box) {
    return std::find_if(lines.begin(), lines.end(),
                        [&box](const TextLine& line) { return line.box.top() > box.center().y(); }) -
           lines.begin();
}

// Reads a small picture of one line. Characters much larger than body text are read worse (a
// name set large is taken for Latin letters), so a tall line is first scaled to body size.
Piece readLine(std::initializer_list<tesseract::TessBaseAPI*> engines, QImage line, int characterHeight) {
    constexpr int kBodyHeight = 40;
    if (characterHeight > kBodyHeight * 5 / 4)
        line = line.scaledToHeight(line.height() * kBodyHeight / characterHeight, Qt::SmoothTransformation);
    // As a line, and as a raw line (no look for its base line), whichever the engine doubts less.
    // Chinese and English together sometimes take a large Chinese name for Latin letters: the
    // engine for Chinese alone reads it too.
    Piece best;
    for (tesseract::TessBaseAPI* engine : engines)
        for (const tesseract::PageSegMode mode : {tesseract::PSM_SINGLE_LINE, tesseract::PSM_RAW_LINE}) {
            engine->SetPageSegMode(mode);
            engine->SetImage(line.constBits(), line.width(), line.height(), 1,
                             static_cast<int>(line.bytesPerLine()));
            engine->SetSourceResolution(300);
            const std::unique_ptr<char[]> text(engine->GetUTF8Text());
            Piece piece;
            piece.text = text ? ScanText::tidy(QString::fromUtf8(text.get())) : QString();
            piece.confidence = static_cast<float>(engine->MeanTextConf());
            engine->Clear();
            if (!piece.text.isEmpty() && (best.text.isEmpty() || piece.confidence > best.confidence))
                best = piece;
            if (best.confidence >= kSure)
                return best; // no need to ask further
        }
    return best;
}

// Reads a line set large at its own size (at most that of a large name on a 300 dpi scan) and at
// those of a heading and of body text, as a line and as a raw line, and gives a reading the engine
// is sure of, else the one `LineReadings` takes of them all. `characterHeight` is its characters'
// height in the picture.
Piece readAtOwnSize(tesseract::TessBaseAPI& engine, const QImage& line, int characterHeight) {
    QList<Piece> readings;
    for (const int height : {std::min(characterHeight, 72), 48, 36})
        for (const tesseract::PageSegMode mode : {tesseract::PSM_SINGLE_LINE, tesseract::PSM_RAW_LINE}) {
            const QImage picture =
                height == characterHeight
                    ? line
                    : line.scaledToHeight(line.height() * height / characterHeight, Qt::SmoothTransformation);
            engine.SetPageSegMode(mode);
            engine.SetImage(picture.constBits(), picture.width(), picture.height(), 1,
                            static_cast<int>(picture.bytesPerLine()));
            engine.SetSourceResolution(300);
            const std::unique_ptr<char[]> text(engine.GetUTF8Text());
            Piece piece;
            piece.text = text ? ScanText::tidy(QString::fromUtf8(text.get())) : QString();
            piece.confidence = static_cast<float>(engine.MeanTextConf());
            engine.Clear();
            readings.append(piece);
            if (!piece.text.isEmpty() && piece.confidence >= kSure)
                return piece;
        }
    return LineReadings::chosen(readings);
}

// The box drawn tight to the ink inside it; as it was where it has none.
QRect inkOf(const QImage& grey, const QRect& box) {
    const QRect inside = box.intersected(grey.rect());
    const QList<std::pair<int, int>> rows = InkProfile::runs(InkProfile::rows(grey, inside), inside.height());
    const QList<std::pair<int, int>> columns =
        InkProfile::runs(InkProfile::columns(grey, inside), inside.width());
    if (rows.isEmpty() || columns.isEmpty())
        return box;
    return QRect(QPoint(inside.left() + columns.front().first, inside.top() + rows.front().first),
                 QPoint(inside.left() + columns.front().second, inside.top() + rows.front().second));
}

// Whether a text holds more Latin letters than Chinese characters.
bool mostlyLatin(const QString& text) {
    qsizetype latin = 0;
    qsizetype han = 0;
    for (const QChar c : text) {
        latin += c.isLetter() && c.unicode() < 0x80;
        han += ScanText::isHan(c);
    }
    return latin > han;
}

// Whether the engine's lines inside a part are Chinese text alone, without Latin letters or
// digits: a heading, not a line of numbers.
bool headingOnly(const QList<TextLine>& lines, const QRect& part) {
    static const QRegularExpression latin(QStringLiteral("[A-Za-z0-9@]"));
    bool any = false;
    for (const TextLine& line : lines)
        if (LargeLines::within(line.box, part)) {
            if (!ScanText::hasHan(line.text) || line.text.contains(latin))
                return false;
            any = true;
        }
    return any;
}

// Whether the engine read lines inside a part or running on beside it, each with less confidence
// than this.
bool readWithMoreDoubt(const QList<TextLine>& lines, const QRect& part, float confidence) {
    bool any = false;
    for (const TextLine& line : lines)
        if (LargeLines::overlaps(line.box, part)) {
            if (line.confidence >= confidence)
                return false;
            any = true;
        }
    return any;
}

} // namespace

CardTextReader::CardTextReader(const std::function<bool()>& cancelled)
    : m_horizontal(std::make_unique<tesseract::TessBaseAPI>())
    , m_vertical(std::make_unique<tesseract::TessBaseAPI>())
    , m_orientation(std::make_unique<tesseract::TessBaseAPI>())
    , m_chinese(std::make_unique<tesseract::TessBaseAPI>()) {
    const auto going = [&cancelled] { return !cancelled || !cancelled(); };
    m_ready = load(*m_horizontal, "chi_sim+eng") && going() && load(*m_chinese, "chi_sim");
    m_verticalReady = m_ready && going() && load(*m_vertical, "chi_sim_vert+chi_sim");
    if (m_ready && going() && m_orientation->Init(nullptr, "osd", tesseract::OEM_TESSERACT_ONLY) == 0) {
        m_orientation->SetVariable("debug_file", "/dev/null");
        m_orientation->SetPageSegMode(tesseract::PSM_OSD_ONLY);
        m_orientationReady = true;
    }
}

CardTextReader::~CardTextReader() {
    m_horizontal->End();
    m_vertical->End();
    m_orientation->End();
    m_chinese->End();
}

bool CardTextReader::ready() const {
    return m_ready;
}

int CardTextReader::orientation(const QImage& grey) {
    if (!m_orientationReady)
        return 0;
    m_orientation->SetImage(grey.constBits(), grey.width(), grey.height(), 1,
                            static_cast<int>(grey.bytesPerLine()));
    m_orientation->SetSourceResolution(300);
    int degrees = 0;
    float confidence = 0;
    const char* script = nullptr;
    float scriptConfidence = 0;
    const bool found =
        m_orientation->DetectOrientationScript(&degrees, &confidence, &script, &scriptConfidence);
    m_orientation->Clear();
    // The engine gives the turn that makes the picture upright, counter-clockwise.
    if (!found || confidence < 2.0f)
        return 0;
    return (360 - degrees) % 360;
}

QList<TextLine> CardTextReader::lines(const QImage& grey, const std::function<bool()>& cancelled) {
    return read(*m_horizontal, grey, false, cancelled);
}

QList<TextLine> CardTextReader::verticalLines(const QImage& grey, const std::function<bool()>& cancelled) {
    m_lastConfidence = 0;
    if (!m_verticalReady)
        return {};
    // Column by column: the engine reads a block of columns of different sizes badly.
    tesseract::TessBaseAPI& engine = *m_vertical;
    engine.SetPageSegMode(tesseract::PSM_SINGLE_BLOCK_VERT_TEXT);
    engine.SetImage(grey.constBits(), grey.width(), grey.height(), 1, static_cast<int>(grey.bytesPerLine()));
    engine.SetSourceResolution(300);
    QList<TextLine> result;
    int confidence = 0;
    int characters = 0;
    const QList<QRect> columns = columnsOf(grey);
    QList<int> widths;
    for (const QRect& column : columns)
        widths.append(column.width());
    std::sort(widths.begin(), widths.end());
    const int usual = widths.isEmpty() ? 0 : widths[widths.size() / 2];
    for (const QRect& column : columns) {
        if (cancelled && cancelled())
            break;
        const int margin = column.width() / 3 + 2;
        const QRect area = column.adjusted(-margin, -margin, margin, margin).intersected(grey.rect());
        engine.SetRectangle(area.left(), area.top(), area.width(), area.height());
        const std::unique_ptr<char[]> text(engine.GetUTF8Text());
        TextLine found;
        found.text = text ? ScanText::tidy(QString::fromUtf8(text.get())) : QString();
        found.box = column;
        found.size = column.width();
        found.vertical = true;
        found.confidence = static_cast<float>(engine.MeanTextConf());
        if (found.confidence < kDoubt) {
            // Read again laid across, with the engine for text set across; a column set large (a
            // name) by the engine for Chinese at its own size too.
            const QImage across = laidAcross(grey, column);
            Piece again = readLine({m_horizontal.get(), m_chinese.get()}, across, column.width());
            if (column.width() * 2 >= usual * 3 && again.confidence < kSure) {
                const Piece own = readAtOwnSize(*m_chinese, across, column.width());
                if (!own.text.isEmpty() && (own.confidence > again.confidence ||
                                            (ScanText::hasHan(own.text) && !ScanText::hasHan(again.text))))
                    again = own;
            }
            // The engine for columns reads characters set large poorly: a name's column laid across
            // goes before it where read as surely.
            const bool large = column.width() * 2 >= usual * 3;
            if (!again.text.isEmpty() &&
                (again.confidence > found.confidence || (large && again.confidence >= found.confidence))) {
                found.text = again.text;
                found.confidence = again.confidence;
            }
        }
        if (found.text.isEmpty())
            continue;
        confidence += static_cast<int>(found.confidence) * static_cast<int>(found.text.size());
        characters += static_cast<int>(found.text.size());
        result.append(found);
    }
    engine.Clear();
    m_lastConfidence = characters ? confidence / characters : 0;
    return result;
}

QList<TextLine> CardTextReader::read(tesseract::TessBaseAPI& engine, const QImage& grey, bool vertical,
                                     const std::function<bool()>& cancelled) {
    m_lastConfidence = 0;
    engine.SetPageSegMode(vertical ? tesseract::PSM_SINGLE_BLOCK_VERT_TEXT : tesseract::PSM_AUTO);
    engine.SetImage(grey.constBits(), grey.width(), grey.height(), 1, static_cast<int>(grey.bytesPerLine()));
    engine.SetSourceResolution(300);
    QList<QRect> blocks = vertical ? QList<QRect>() : blocksOf(grey);
    if (blocks.size() <= 1)
        blocks = {grey.rect()};
    QList<TextLine> result;
    long long confidence = 0;
    long long characters = 0;
    for (const QRect& block : blocks) {
        const int margin = 12;
        const QRect area = block.adjusted(-margin, -margin, margin, margin).intersected(grey.rect());
        engine.SetRectangle(area.left(), area.top(), area.width(), area.height());
        // A block of a few lines is read as one block: the engine's own look for blocks in so
        // small a picture can find none.
        if (!vertical)
            engine.SetPageSegMode(blocks.size() > 1 ? tesseract::PSM_SINGLE_BLOCK : tesseract::PSM_AUTO);
        tesseract::ETEXT_DESC monitor;
        monitor.cancel = &askCancelled;
        monitor.cancel_this = const_cast<std::function<bool()>*>(&cancelled);
        if (engine.Recognize(&monitor) != 0 || (cancelled && cancelled())) {
            engine.Clear();
            return {};
        }
        std::unique_ptr<tesseract::ResultIterator> line(engine.GetIterator());
        if (!line)
            continue;
        do {
            const std::unique_ptr<char[]> text(line->GetUTF8Text(tesseract::RIL_TEXTLINE));
            if (!text)
                continue;
            TextLine found;
            found.text = ScanText::tidy(QString::fromUtf8(text.get()));
            if (found.text.isEmpty())
                continue;
            int left = 0, top = 0, right = 0, bottom = 0;
            line->BoundingBox(tesseract::RIL_TEXTLINE, &left, &top, &right, &bottom);
            found.box = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
            found.vertical = vertical;
            found.size = vertical ? found.box.width() : found.box.height();
            found.confidence = line->Confidence(tesseract::RIL_TEXTLINE);
            confidence += static_cast<long long>(found.confidence) * found.text.size();
            characters += found.text.size();
            result.append(found);
        } while (line->Next(tesseract::RIL_TEXTLINE));
    }
    m_lastConfidence = characters ? static_cast<int>(confidence / characters) : 0;
    engine.Clear();
    if (!vertical) {
        // Lines the engine passed over (it sometimes drops a line set far larger than the rest):
        // ink that no line found covers is read line by line.
        // No line is taller than a card's largest name.
        const int tallest = std::max(120, grey.height() / 6);
        int left = kMostMissed; // a picture full of specks is not read speck by speck
        for (const QRect& block : blocks)
            for (const QRect& missed : uncovered(grey, block, result, tallest)) {
                if (left-- <= 0)
                    break;
                const Piece piece = readLine(
                    {&engine, m_chinese.get()},
                    grey.copy(missed.adjusted(-8, -8, 8, 8).intersected(grey.rect())), missed.height());
                if (piece.text.isEmpty() || piece.confidence < 60)
                    continue;
                result.insert(placeOf(result, missed), lineFrom(piece, missed));
            }
    }
    // Specks the engine took for a letter or two: far smaller than the card's text.
    if (result.size() > 2) {
        QList<int> sizes;
        for (const TextLine& found : result)
            sizes.append(found.size);
        std::nth_element(sizes.begin(), sizes.begin() + sizes.size() / 2, sizes.end());
        const int median = sizes[sizes.size() / 2];
        result.removeIf(
            [median](const TextLine& found) { return found.text.size() <= 3 && found.size * 2 < median; });
    }
    if (!vertical) {
        result = readAgain(engine, grey, result, cancelled);
        result = readLarge(grey, blocks, result, cancelled);
    }
    return result;
}

QList<TextLine> CardTextReader::readAgain(tesseract::TessBaseAPI& engine, const QImage& grey,
                                          const QList<TextLine>& lines,
                                          const std::function<bool()>& cancelled) {
    // A line read with doubt is read again part by part: the engine reads a line of two sizes badly.
    // A line set far larger than the card's text (a name) is left to readLarge.
    QList<int> sizes;
    for (const TextLine& line : lines)
        sizes.append(line.size);
    std::sort(sizes.begin(), sizes.end());
    const int median = sizes.isEmpty() ? 0 : sizes[sizes.size() / 2];
    QList<TextLine> result;
    for (const TextLine& line : lines) {
        const bool large = line.size * 2 > median * 3;
        if (line.confidence >= kDoubt || large || (cancelled && cancelled())) {
            result.append(line);
            continue;
        }
        const QList<QRect> parts = partsOf(grey, line.box);
        // A line of one part is read again whole only when the engine much doubted it.
        if (parts.isEmpty() || (parts.size() == 1 && line.size <= 50 && line.confidence >= 60)) {
            result.append(line);
            continue;
        }
        QList<TextLine> again;
        for (const QRect& part : parts) {
            const int margin = part.height() / 4 + 2;
            const QRect area = part.adjusted(-margin, -margin, margin, margin).intersected(grey.rect());
            const Piece piece = readLine({&engine, m_chinese.get()}, grey.copy(area), part.height());
            if (!piece.text.isEmpty())
                again.append(lineFrom(piece, part));
        }
        // The parts replace the line only when read with less doubt.
        float sum = 0;
        qsizetype characters = 0;
        for (const TextLine& part : again) {
            sum += part.confidence * static_cast<float>(part.text.size());
            characters += part.text.size();
        }
        if (again.isEmpty() || sum / static_cast<float>(characters) <= line.confidence)
            result.append(line);
        else
            result.append(again);
    }
    return result;
}

QList<TextLine> CardTextReader::readLarge(const QImage& grey, const QList<QRect>& blocks,
                                          const QList<TextLine>& lines,
                                          const std::function<bool()>& cancelled) {
    // The name, set far larger than the rest, is read poorly by the engine among the other lines: it
    // is found again from the ink and read on its own at its own size. A card with Chinese on it
    // has its large lines read by the engine for Chinese alone, which takes no Chinese name for
    // Latin letters.
    QList<int> sizes;
    int han = 0;
    for (const TextLine& line : lines) {
        sizes.append(line.size);
        for (const QChar c : line.text)
            han += ScanText::isHan(c);
    }
    if (sizes.size() < 3)
        return lines;
    std::nth_element(sizes.begin(), sizes.begin() + sizes.size() / 2, sizes.end());
    const int body = sizes[sizes.size() / 2];
    const bool chinese = han >= 4;
    QList<TextLine> result = lines;
    for (const QRect& block : blocks)
        for (const QRect& part : LargeLines::find(grey, block, body, lines)) {
            if (cancelled && cancelled())
                return result;
            // A line set a little larger (a company's name) the engine read as Chinese words alone.
            if (part.height() * 2 < body * 3 && !headingOnly(result, part))
                continue;
            const int margin = part.height() / 4 + 2;
            const QImage picture =
                grey.copy(part.adjusted(-margin, -margin, margin, margin).intersected(grey.rect()));
            Piece piece = readAtOwnSize(chinese ? *m_chinese : *m_horizontal, picture, part.height());
            // Latin letters (the name of the English side) are spaced better by the engine for both.
            if (chinese && mostlyLatin(piece.text))
                piece = readAtOwnSize(*m_horizontal, picture, part.height());
            // A doubtful reading still goes before the engine's lines for the part when it doubted
            // them more (a name read as Latin scraps).
            if (piece.text.isEmpty() ||
                (piece.confidence < 50 && !readWithMoreDoubt(result, part, piece.confidence)))
                continue;
            // In place of the engine's lines it stands for, or before the first line below it.
            // A line that ran on beside it (a title, a number in the next column) is read again
            // without it.
            qsizetype at = -1;
            for (qsizetype i = result.size() - 1; i >= 0; --i) {
                TextLine& line = result[i];
                if (LargeLines::within(line.box, part)) {
                    result.removeAt(i);
                    at = i;
                    continue;
                }
                if (!LargeLines::overlaps(line.box, part))
                    continue;
                // Clear of the part's ink: at least half its height blank parts them. Drawn tight to
                // its own ink, which is set smaller (a title beside a name).
                QRect rest = line.box;
                if (part.right() < line.box.right())
                    rest.setLeft(std::max(line.box.left(), part.right() + part.height() / 4));
                else
                    rest.setRight(std::min(line.box.right(), part.left() - part.height() / 4));
                rest = inkOf(grey, rest);
                const Piece again =
                    readLine({m_horizontal.get(), m_chinese.get()},
                             grey.copy(rest.adjusted(-4, -4, 4, 4).intersected(grey.rect())), rest.height());
                if (again.text.isEmpty()) {
                    result.removeAt(i);
                    at = i;
                    continue;
                }
                line.text = again.text;
                line.box = rest;
                line.size = std::min(line.size, body);
                line.confidence = again.confidence;
            }
            result.insert(at < 0 ? placeOf(result, part) : at, lineFrom(piece, part));
        }
    return result;
}

} // namespace zanvoro
