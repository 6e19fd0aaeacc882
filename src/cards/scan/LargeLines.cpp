#include "LargeLines.h"

#include "InkProfile.h"

#include <algorithm>

namespace zanvoro {
namespace {

// Runs of indices whose count is above zero, parted by more than `gap` zeros: first and last.
QList<std::pair<int, int>> runs(const QList<int>& counts, int gap) {
    return InkProfile::runs(counts, gap + 1);
}

// A row with fewer inked pixels is blank: specks of a camera's grain do not join lines.
constexpr int kSpeck = 3;

QList<int> inkedRows(const QImage& grey, const QRect& box) {
    QList<int> rows = InkProfile::rows(grey, box);
    for (int& count : rows)
        count = count < kSpeck ? 0 : count;
    return rows;
}

// Two sure lines of body size, one above the other, inside the part.
bool twoLinesSetClose(const QRect& part, int bodySize, const QList<TextLine>& lines) {
    QList<QRect> small;
    for (const TextLine& line : lines)
        if (LargeLines::within(line.box, part) && line.confidence >= 85 && line.size * 4 < bodySize * 5)
            small.append(line.box);
    for (const QRect& a : small)
        for (const QRect& b : small)
            if (a.bottom() < b.center().y() && b.top() > a.center().y())
                return true;
    return false;
}

// The box drawn tight to the ink of its first run of rows.
QRect tight(const QImage& grey, const QRect& box) {
    const QList<std::pair<int, int>> ink = runs(inkedRows(grey, box), box.height());
    if (ink.isEmpty())
        return {};
    return QRect(box.left(), box.top() + ink.front().first, box.width(),
                 ink.front().second - ink.front().first + 1);
}

// The large parts of a box: its rows, each cut where wide gaps part its columns, and each part
// again while it holds rows apart (a column of small lines beside a large one). Large parts of one
// row, of one size and a word's gap apart, are one line ("Yu" and "Lu" of "Yu Lu").
void partsOf(const QImage& grey, const QRect& box, int bodySize, const QList<TextLine>& lines, int depth,
             QList<QRect>& found) {
    const int least = bodySize * 6 / 5;
    // Larger than any line of text: a picture, a QR code, a logo.
    const int most = std::max(bodySize * 4, 120);
    for (const auto& [first, last] : runs(inkedRows(grey, box), 2)) {
        const QRect row(box.left(), box.top() + first, box.width(), last - first + 1);
        if (row.height() > most && depth < 3) {
            // Rows of two columns that run into each other: each column on its own.
            const QList<std::pair<int, int>> columns = runs(InkProfile::columns(grey, row), bodySize * 2);
            if (columns.size() > 1)
                for (const auto& [left, right] : columns)
                    partsOf(grey, QRect(row.left() + left, row.top(), right - left + 1, row.height()),
                            bodySize, lines, depth + 1, found);
            continue;
        }
        if (row.height() < least)
            continue;
        QList<QRect> parts;
        bool joinable = false; // the last part is one large line
        for (const auto& [left, right] : runs(InkProfile::columns(grey, row), row.height() / 2)) {
            const QRect part(row.left() + left, row.top(), right - left + 1, row.height());
            const bool single = runs(inkedRows(grey, part), 2).size() == 1;
            const QRect ink = tight(grey, part);
            const bool large = single && ink.height() >= least;
            // Words of one size a word's gap apart; a title set smaller beside a name stays apart.
            const int lower = std::min(ink.height(), parts.isEmpty() ? 0 : parts.back().height());
            const int higher = std::max(ink.height(), parts.isEmpty() ? 0 : parts.back().height());
            if (large && joinable && lower * 5 >= higher * 4 &&
                (part.left() - parts.back().right()) * 4 <= higher * 3)
                parts.back() = parts.back().united(ink);
            else
                parts.append(single ? ink : part);
            joinable = large;
        }
        for (const QRect& part : parts) {
            if (runs(inkedRows(grey, part), 2).size() > 1) {
                if (depth < 3)
                    partsOf(grey, part, bodySize, lines, depth + 1, found);
                continue;
            }
            // Wider than high, as a line of two characters or more is.
            if (part.height() >= least && part.width() >= part.height() &&
                !twoLinesSetClose(part, bodySize, lines))
                found.append(part);
        }
    }
}

} // namespace

QList<QRect> LargeLines::find(const QImage& grey, const QRect& within, int bodySize,
                              const QList<TextLine>& lines) {
    const QRect block = within.intersected(grey.rect());
    if (block.isEmpty() || bodySize <= 0)
        return {};
    QList<QRect> found;
    partsOf(grey, block, bodySize, lines, 0, found);
    return found;
}

bool LargeLines::within(const QRect& line, const QRect& part) {
    const QRect common = line.intersected(part);
    return !common.isEmpty() && common.width() * 5 >= line.width() * 4 &&
           common.height() * 2 >= line.height();
}

bool LargeLines::overlaps(const QRect& line, const QRect& part) {
    const QRect common = line.intersected(part);
    return !common.isEmpty() && common.height() * 2 >= line.height();
}

} // namespace zanvoro
