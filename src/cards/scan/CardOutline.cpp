#include "CardOutline.h"

#include <QLineF>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <vector>

namespace zanvoro {
namespace {

// The outline is looked for in a small copy: the card's edges stand out, the grain and the print
// do not.
constexpr int kLookSide = 600;
// On the background, the pixels either side of a pixel differ by at most so much (grey levels) in
// the small copy; across the card's edge they differ by more.
constexpr int kBackgroundStep = 10;
// The width of the band, in pixels of the small copy, that the card's blurred edge takes.
constexpr double kEdgeBand = 1.5;

struct Grid {
    int width = 0;
    int height = 0;
    std::vector<uchar> values;
    uchar at(int x, int y) const { return values[static_cast<std::size_t>(y * width + x)]; }
};

// The small copy, smoothed a little more (a 3 x 3 mean).
Grid smallCopy(const QImage& grey, double scale) {
    const QImage small =
        grey.scaled(std::max(1, qRound(grey.width() * scale)), std::max(1, qRound(grey.height() * scale)),
                    Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_Grayscale8);
    Grid grid{small.width(), small.height(), {}};
    grid.values.resize(static_cast<std::size_t>(grid.width * grid.height));
    for (int y = 0; y < grid.height; ++y)
        for (int x = 0; x < grid.width; ++x) {
            int sum = 0;
            int count = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int sx = x + dx;
                    const int sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= grid.width || sy >= grid.height)
                        continue;
                    sum += small.constScanLine(sy)[sx];
                    ++count;
                }
            grid.values[static_cast<std::size_t>(y * grid.width + x)] = static_cast<uchar>(sum / count);
        }
    return grid;
}

// Whether the picture's light changes little at a pixel: the desk, the inside of a plain card; not
// the band where the card's edge meets the desk.
bool even(const Grid& grid, int x, int y) {
    const int across = grid.at(std::min(x + 1, grid.width - 1), y) - grid.at(std::max(x - 1, 0), y);
    const int down = grid.at(x, std::min(y + 1, grid.height - 1)) - grid.at(x, std::max(y - 1, 0));
    return std::abs(across) <= kBackgroundStep && std::abs(down) <= kBackgroundStep;
}

// The pixels reached from the picture's edge without crossing a change of light: the desk around
// the card. (Going by the change from pixel to pixel alone, a walk along a slanting edge climbs
// onto the card a level at a time.)
std::vector<bool> background(const Grid& grid) {
    std::vector<bool> reached(grid.values.size(), false);
    std::vector<int> waiting;
    const auto seed = [&](int x, int y) {
        const int at = y * grid.width + x;
        if (!reached[static_cast<std::size_t>(at)] && even(grid, x, y)) {
            reached[static_cast<std::size_t>(at)] = true;
            waiting.push_back(at);
        }
    };
    for (int x = 0; x < grid.width; ++x) {
        seed(x, 0);
        seed(x, grid.height - 1);
    }
    for (int y = 0; y < grid.height; ++y) {
        seed(0, y);
        seed(grid.width - 1, y);
    }
    while (!waiting.empty()) {
        const int at = waiting.back();
        waiting.pop_back();
        const int x = at % grid.width;
        const int y = at / grid.width;
        for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            const int nx = x + dx;
            const int ny = y + dy;
            if (nx >= 0 && ny >= 0 && nx < grid.width && ny < grid.height)
                seed(nx, ny);
        }
    }
    return reached;
}

// The largest connected patch that is not background, as the outermost points of its rows and
// columns; `area` its pixel count.
std::vector<QPointF> largestPatchOutline(const Grid& grid, const std::vector<bool>& reached, int& area) {
    std::vector<int> patch(reached.size(), -1);
    int best = -1;
    area = 0;
    std::vector<int> waiting;
    for (std::size_t start = 0; start < reached.size(); ++start) {
        if (reached[start] || patch[start] >= 0)
            continue;
        const int label = static_cast<int>(start);
        int size = 0;
        patch[start] = label;
        waiting.push_back(static_cast<int>(start));
        while (!waiting.empty()) {
            const int at = waiting.back();
            waiting.pop_back();
            ++size;
            const int x = at % grid.width;
            const int y = at / grid.width;
            for (const auto& [dx, dy] :
                 {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                const int nx = x + dx;
                const int ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= grid.width || ny >= grid.height)
                    continue;
                const auto next = static_cast<std::size_t>(ny * grid.width + nx);
                if (!reached[next] && patch[next] < 0) {
                    patch[next] = label;
                    waiting.push_back(static_cast<int>(next));
                }
            }
        }
        if (size > area) {
            area = size;
            best = label;
        }
    }
    std::vector<QPointF> outline;
    if (best < 0)
        return outline;
    std::vector<int> top(static_cast<std::size_t>(grid.width), grid.height);
    std::vector<int> bottom(static_cast<std::size_t>(grid.width), -1);
    for (int y = 0; y < grid.height; ++y) {
        int left = grid.width;
        int right = -1;
        for (int x = 0; x < grid.width; ++x) {
            if (patch[static_cast<std::size_t>(y * grid.width + x)] != best)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top[static_cast<std::size_t>(x)] = std::min(top[static_cast<std::size_t>(x)], y);
            bottom[static_cast<std::size_t>(x)] = std::max(bottom[static_cast<std::size_t>(x)], y);
        }
        if (right >= 0) {
            // The edge lies half a pixel beyond the outermost pixel's centre.
            outline.emplace_back(left, y + 0.5);
            outline.emplace_back(right + 1.0, y + 0.5);
        }
    }
    for (int x = 0; x < grid.width; ++x)
        if (bottom[static_cast<std::size_t>(x)] >= 0) {
            outline.emplace_back(x + 0.5, top[static_cast<std::size_t>(x)]);
            outline.emplace_back(x + 0.5, bottom[static_cast<std::size_t>(x)] + 1.0);
        }
    return outline;
}

bool reachesEdge(const std::vector<QPointF>& outline, const Grid& grid) {
    return std::any_of(outline.cbegin(), outline.cend(), [&grid](const QPointF& point) {
        return point.x() <= 0 || point.y() <= 0 || point.x() >= grid.width || point.y() >= grid.height;
    });
}

double cross(const QPointF& o, const QPointF& a, const QPointF& b) {
    return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
}

std::vector<QPointF> convexHull(std::vector<QPointF> points) {
    std::sort(points.begin(), points.end(), [](const QPointF& a, const QPointF& b) {
        return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y());
    });
    points.erase(std::unique(points.begin(), points.end()), points.end());
    if (points.size() < 3)
        return points;
    std::vector<QPointF> hull(2 * points.size());
    std::size_t k = 0;
    for (const QPointF& p : points) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0)
            --k;
        hull[k++] = p;
    }
    for (std::size_t i = points.size() - 1, lower = k + 1; i > 0; --i) {
        const QPointF& p = points[i - 1];
        while (k >= lower && cross(hull[k - 2], hull[k - 1], p) <= 0)
            --k;
        hull[k++] = p;
    }
    hull.resize(k - 1);
    return hull;
}

double triangleArea(const QPointF& a, const QPointF& b, const QPointF& c) {
    return std::abs(cross(a, b, c)) / 2;
}

// The four points of the hull that span the largest quadrilateral, in the hull's order.
std::vector<QPointF> largestQuadrilateral(const std::vector<QPointF>& hull) {
    const std::size_t n = hull.size();
    std::vector<std::size_t> best;
    double bestArea = 0;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 2; j < n; ++j) {
            double oneSide = 0;
            std::size_t k = i + 1;
            for (std::size_t m = i + 1; m < j; ++m)
                if (const double area = triangleArea(hull[i], hull[m], hull[j]); area > oneSide) {
                    oneSide = area;
                    k = m;
                }
            double otherSide = 0;
            std::size_t l = (j + 1) % n;
            for (std::size_t m = (j + 1) % n; m != i; m = (m + 1) % n)
                if (const double area = triangleArea(hull[j], hull[m], hull[i]); area > otherSide) {
                    otherSide = area;
                    l = m;
                }
            if (oneSide + otherSide > bestArea && l != i) {
                bestArea = oneSide + otherSide;
                best = {i, k, j, l};
            }
        }
    std::vector<QPointF> corners;
    for (std::size_t index : best)
        corners.push_back(hull[index]);
    return corners;
}

// A line through the outline points lying along a side (away from its corners), fitted so that
// the side is not bent by the one pixel a corner was picked from, and moved in towards `inside` by
// the width of the blurred band where the card meets the desk.
QLineF fittedSide(const QPointF& from, const QPointF& to, const std::vector<QPointF>& outline,
                  const QPointF& inside) {
    const QLineF side(from, to);
    const double length = side.length();
    if (length < 1)
        return side;
    const QPointF along = (to - from) / length;
    const QPointF across(-along.y(), along.x());
    double sumX = 0, sumY = 0, sumXX = 0, sumXY = 0, sumYY = 0;
    int count = 0;
    for (const QPointF& p : outline) {
        const QPointF d = p - from;
        const double t = QPointF::dotProduct(d, along) / length;
        if (t < 0.1 || t > 0.9 || std::abs(QPointF::dotProduct(d, across)) > 2.5)
            continue;
        sumX += p.x();
        sumY += p.y();
        sumXX += p.x() * p.x();
        sumXY += p.x() * p.y();
        sumYY += p.y() * p.y();
        ++count;
    }
    QLineF fitted = side;
    if (count >= 8) {
        const double meanX = sumX / count;
        const double meanY = sumY / count;
        const double xx = sumXX / count - meanX * meanX;
        const double xy = sumXY / count - meanX * meanY;
        const double yy = sumYY / count - meanY * meanY;
        // The least squares across: along the main axis of the points' spread.
        const double angle = 0.5 * std::atan2(2 * xy, xx - yy);
        const QPointF centre(meanX, meanY);
        fitted = QLineF(centre, centre + QPointF(std::cos(angle), std::sin(angle)));
    }
    const QPointF normal = fitted.normalVector().unitVector().p2() - fitted.p1();
    const double towards = QPointF::dotProduct(inside - fitted.p1(), normal) > 0 ? kEdgeBand : -kEdgeBand;
    fitted.translate(normal * towards);
    return fitted;
}

double interiorAngle(const QPointF& before, const QPointF& at, const QPointF& after) {
    const QLineF a(at, before);
    const QLineF b(at, after);
    const double degrees = a.angleTo(b);
    return degrees > 180 ? 360 - degrees : degrees;
}

double polygonArea(const std::vector<QPointF>& points) {
    double twice = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const QPointF& a = points[i];
        const QPointF& b = points[(i + 1) % points.size()];
        twice += a.x() * b.y() - b.x() * a.y();
    }
    return twice / 2;
}

QSizeF flatSize(const QPolygonF& c) {
    return {(QLineF(c[0], c[1]).length() + QLineF(c[3], c[2]).length()) / 2,
            (QLineF(c[0], c[3]).length() + QLineF(c[1], c[2]).length()) / 2};
}

} // namespace

QPolygonF CardOutline::corners(const QImage& grey) {
    if (grey.isNull())
        return {};
    const double scale = std::min(1.0, double(kLookSide) / std::max(grey.width(), grey.height()));
    const Grid grid = smallCopy(grey, scale);
    if (grid.width < 20 || grid.height < 20)
        return {};
    int area = 0;
    const std::vector<QPointF> outline = largestPatchOutline(grid, background(grid), area);
    const double whole = double(grid.width) * grid.height;
    // A card fills a fair part of its photo but leaves the desk showing all round. (On a desk of
    // many edges, a patterned cloth, the patch runs on over the pattern to the picture's edge.)
    if (area < whole * 0.12 || area > whole * 0.97 || reachesEdge(outline, grid))
        return {};
    const std::vector<QPointF> hull = convexHull(outline);
    if (hull.size() < 4)
        return {};
    std::vector<QPointF> found = largestQuadrilateral(hull);
    if (found.size() != 4)
        return {};
    // Each side fitted through its outline points, the corners where the sides meet.
    const QPointF middle = (found[0] + found[1] + found[2] + found[3]) / 4;
    std::vector<QLineF> sides;
    for (std::size_t i = 0; i < 4; ++i)
        sides.push_back(fittedSide(found[i], found[(i + 1) % 4], outline, middle));
    std::vector<QPointF> meet;
    for (std::size_t i = 0; i < 4; ++i) {
        QPointF point;
        if (sides[(i + 3) % 4].intersects(sides[i], &point) == QLineF::NoIntersection ||
            QLineF(point, found[i]).length() > 6)
            point = found[i];
        meet.push_back(point);
    }
    // A card is a rectangle, seen a little from the side: a quadrilateral that the patch fills
    // and whose angles are not far from square.
    const double quadArea = std::abs(polygonArea(meet));
    if (area < quadArea * 0.9 || area > quadArea * 1.08)
        return {};
    for (std::size_t i = 0; i < 4; ++i)
        if (const double angle = interiorAngle(meet[(i + 3) % 4], meet[i], meet[(i + 1) % 4]);
            angle < 60 || angle > 120)
            return {};
    // Clockwise as the picture stands (y down), starting at the top left.
    if (polygonArea(meet) < 0)
        std::reverse(meet.begin(), meet.end());
    const auto topLeft = std::min_element(meet.begin(), meet.end(), [](const QPointF& a, const QPointF& b) {
        return a.x() + a.y() < b.x() + b.y();
    });
    std::rotate(meet.begin(), topLeft, meet.end());
    QPolygonF corners;
    for (const QPointF& point : meet)
        corners.append(point / scale);
    return corners;
}

QTransform CardOutline::flattening(const QPolygonF& corners) {
    const QSizeF size = flatSize(corners);
    QTransform transform;
    const QPolygonF flat(QRectF(QPointF(0, 0), size));
    QTransform::quadToQuad(corners, flat.first(4), transform);
    return transform;
}

QImage CardOutline::flattened(const QImage& picture, const QPolygonF& corners) {
    if (corners.size() != 4)
        return picture;
    const QSize size = flatSize(corners).toSize();
    QImage flat(size, QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setTransform(flattening(corners));
    painter.drawImage(0, 0, picture);
    // What is left of the desk's shadow along the card's edge, a dark rule to the text engine,
    // painted over with the paper's white; a card's print keeps well clear of its edge.
    painter.resetTransform();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    const int frame = std::max(2, std::min(size.width(), size.height()) / 80);
    const QRect all = flat.rect();
    painter.drawRect(QRect(all.topLeft(), QSize(all.width(), frame)));
    painter.drawRect(QRect(all.left(), all.bottom() - frame + 1, all.width(), frame));
    painter.drawRect(QRect(all.topLeft(), QSize(frame, all.height())));
    painter.drawRect(QRect(all.right() - frame + 1, all.top(), frame, all.height()));
    painter.end();
    return picture.format() == QImage::Format_Grayscale8 ? flat.convertToFormat(QImage::Format_Grayscale8)
                                                         : flat;
}

} // namespace zanvoro
