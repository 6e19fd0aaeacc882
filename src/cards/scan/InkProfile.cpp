/*
 * Counts the ink pixels of each row or column of a box in an 8-bit grey picture, and splits such a
 * profile into runs of non-zero entries; callers pass the output of rows or columns to runs.
 */
#include "InkProfile.h"

namespace zanvoro {

// The box is not clipped: each scan line and pixel is read directly, so the box must lie within
// the picture.
QList<int> InkProfile::rows(const QImage& grey, const QRect& box) {
    QList<int> counts(box.height(), 0);
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = box.left(); x <= box.right(); ++x)
            counts[y - box.top()] += row[x] < kInk;
    }
    return counts;
}

QList<int> InkProfile::columns(const QImage& grey, const QRect& box) {
    QList<int> counts(box.width(), 0);
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = box.left(); x <= box.right(); ++x)
            counts[x - box.left()] += row[x] < kInk;
    }
    return counts;
}

QList<std::pair<int, int>> InkProfile::runs(const QList<int>& counts, int gap) {
    QList<std::pair<int, int>> found;
    int start = -1;
    int last = -1;
    for (int i = 0; i < counts.size(); ++i) {
        if (counts[i] == 0)
            continue;
        // A run ends once at least `gap` zeros follow it: with counts 1,0,0,1 and gap 2, the runs
        // are (0,0) and (3,3); with gap 3 they are one run, (0,3).
        if (start >= 0 && i - last - 1 >= gap) {
            found.append({start, last});
            start = -1;
        }
        if (start < 0)
            start = i;
        last = i;
    }
    // Closes the run still open at the end of the counts.
    if (start >= 0)
        found.append({start, last});
    return found;
}

} // namespace zanvoro
