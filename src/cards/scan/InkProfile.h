#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <utility>

namespace zanvoro {

// How much ink a grey picture (dark text on a light ground) has along the rows and the columns of
// a box, and the runs of inked rows or columns: what bands, columns and lines are found from.
class InkProfile {
public:
    // A pixel darker than this is ink.
    static constexpr int kInk = 128;

    // For each row of the box, top to bottom, its inked pixels within the box.
    static QList<int> rows(const QImage& grey, const QRect& box);
    // For each column of the box, left to right, its inked pixels within the box.
    static QList<int> columns(const QImage& grey, const QRect& box);
    // The runs of indices whose count is above zero, parted by at least `gap` zeros: the first and
    // last index of each.
    static QList<std::pair<int, int>> runs(const QList<int>& counts, int gap);
};

} // namespace zanvoro
