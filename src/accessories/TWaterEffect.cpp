#include "TWaterEffect.h"

#include "ProcessRandom.h"

#include <QImage>
#include <algorithm>
#include <cstdint>
#include <utility>

namespace zanvoro {
namespace {

// A random placement draws from 0 to kRandomRange - 1.
constexpr int kRandomRange = 32767;

// Heights wrap around as 32-bit two's-complement numbers instead of overflowing.
inline quint32 bits(qint32 value) {
    return static_cast<quint32>(value);
}

inline qint32 wrapped(quint32 value) {
    return static_cast<qint32>(value);
}

// The random coordinate for a drop that was given outside the area, or -1 when the area leaves no
// room for a drop of that radius away from its edges.
int randomPlace(int size, int radius) {
    const std::int64_t span = std::int64_t{size} - 2 * std::int64_t{radius} - 1;
    if (span <= 0)
        return -1;
    return static_cast<int>(ProcessRandom::below(kRandomRange) % span + radius + 1);
}

} // namespace

TWaterEffect::TWaterEffect() = default;

TWaterEffect::~TWaterEffect() = default;

void TWaterEffect::Resize(int width, int height) {
    if (width <= 0 || height <= 0)
        width = height = 0;
    Width = width;
    Height = height;
    const std::size_t cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    currentMap = cells ? std::make_unique<qint32[]>(cells) : nullptr;
    olderMap = cells ? std::make_unique<qint32[]>(cells) : nullptr;
    const auto rows = static_cast<std::size_t>(height);
    CurrentRows.assign(rows, nullptr);
    NextRows.assign(rows, nullptr);
    SourceLines.assign(rows, nullptr);
    CurrentRows.shrink_to_fit();
    NextRows.shrink_to_fit();
    SourceLines.shrink_to_fit();
    // A colour byte minus a slope of at most width - 1 either way, held within 0 to 255.
    ShadeTable.resize(width > 0 ? static_cast<std::size_t>(width - 1) * 2 + 256 : 0);
    ShadeTable.shrink_to_fit();
    for (std::size_t i = 0; i < ShadeTable.size(); ++i)
        ShadeTable[i] = static_cast<uchar>(std::clamp(static_cast<int>(i) - (width - 1), 0, 255));
    Flatten();
    for (std::size_t i = 0; i < rows; ++i) {
        CurrentRows[i] = currentMap.get() + i * static_cast<std::size_t>(width);
        NextRows[i] = olderMap.get() + i * static_cast<std::size_t>(width);
    }
}

void TWaterEffect::Flatten() {
    const std::size_t cells = static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height);
    if (currentMap)
        std::fill_n(currentMap.get(), cells, 0);
    if (olderMap)
        std::fill_n(olderMap.get(), cells, 0);
}

void TWaterEffect::AddDrop(int x, int y, int radius, int amount) {
    if (Width <= 0 || Height <= 0 || radius < 0)
        return;
    if (x < 0 || x > Width - 1)
        x = randomPlace(Width, radius);
    if (x < 0)
        return;
    if (y < 0 || y > Height - 1)
        y = randomPlace(Height, radius);
    if (y < 0)
        return;
    const int left = -std::min(x, radius);
    const int right = std::min(Width - 1 - x, radius);
    const int top = -std::min(y, radius);
    const int bottom = std::min(Height - 1 - y, radius);
    const std::int64_t reach = std::int64_t{radius} * radius;
    for (int dy = top; dy <= bottom; ++dy) {
        qint32* row = CurrentRows[static_cast<std::size_t>(y + dy)];
        for (int dx = left; dx <= right; ++dx)
            if (std::int64_t{dx} * dx + std::int64_t{dy} * dy <= reach)
                row[x + dx] = wrapped(bits(row[x + dx]) + bits(amount));
    }
}

void TWaterEffect::Propagate() {
    if (Width <= 0 || Height <= 0)
        return;
    const quint32 factor = static_cast<quint32>(((100 - DampingPercent) * 256) / 100);
    const int last = Width - 1;
    for (int y = 0; y < Height; ++y) {
        const qint32* up = CurrentRows[static_cast<std::size_t>(std::max(y - 1, 0))];
        const qint32* row = CurrentRows[static_cast<std::size_t>(y)];
        const qint32* down = CurrentRows[static_cast<std::size_t>(std::min(y + 1, Height - 1))];
        qint32* next = NextRows[static_cast<std::size_t>(y)];
        // Division truncates toward zero, as C++ integer division does.
        const auto step = [&](int x, int left, int right) {
            const quint32 sum = bits(up[left]) + bits(up[x]) + bits(up[right]) + bits(row[left]) +
                                bits(row[right]) + bits(down[left]) + bits(down[x]) + bits(down[right]);
            const qint32 wave = wrapped(bits(wrapped(sum) / 4) - bits(next[x]));
            next[x] = wrapped(bits(wave) * factor) / 256;
        };
        // The first and last columns count their nearest inside cells in place of the missing ones.
        step(0, 0, std::min(1, last));
        for (int x = 1; x < last; ++x)
            step(x, x - 1, x + 1);
        if (last > 0)
            step(last, last - 1, last);
    }
    std::swap(currentMap, olderMap);
    std::swap(CurrentRows, NextRows);
}

void TWaterEffect::Refract(const QImage& source, QImage& target) {
    if (Width <= 0 || Height <= 0 || source.width() != Width || source.height() != Height)
        return;
    const QImage picture =
        source.format() == QImage::Format_BGR888 ? source : source.convertToFormat(QImage::Format_BGR888);
    if (target.size() != picture.size())
        target = QImage(Width, Height, QImage::Format_BGR888);
    else if (target.format() != QImage::Format_BGR888)
        target.convertTo(QImage::Format_BGR888);

    // Two row addresses of the source give all the others.
    const qsizetype sourceStride = Height > 1 ? picture.constScanLine(1) - picture.constScanLine(0) : 0;
    SourceLines[0] = picture.constScanLine(0);
    for (std::size_t i = 1; i < SourceLines.size(); ++i)
        SourceLines[i] = SourceLines[i - 1] + sourceStride;
    uchar* const targetTop = target.scanLine(0);
    const qsizetype targetStride = target.bytesPerLine();

    // Locals, not members: the compiler cannot tell the pixel stores from the members otherwise.
    const int width = Width;
    const int height = Height;
    const int last = width - 1;
    const uchar* const* const lines = SourceLines.data();
    const uchar* const shade = ShadeTable.data() + last;
    for (int y = 0; y < height; ++y) {
        const qint32* const up = CurrentRows[static_cast<std::size_t>(std::max(y - 1, 0))];
        const qint32* const row = CurrentRows[static_cast<std::size_t>(y)];
        const qint32* const down = CurrentRows[static_cast<std::size_t>(std::min(y + 1, height - 1))];
        const uchar* const* const around = lines + y; // around[dy] is the row dy below this one
        const uchar* from = lines[y];
        uchar* pixel = targetTop + y * targetStride;
        const auto draw = [&](int x, int left, int right) {
            const qint32 dx = wrapped(bits(row[left]) - bits(row[right]));
            const qint32 dy = wrapped(bits(up[x]) - bits(down[x]));
            // Unsigned sums: a displacement to the left of or above 0 wraps around to a large number.
            if (bits(x) + bits(dx) < bits(width) && bits(dy) + bits(y) < bits(height)) {
                const uchar* const moved = around[dy] + 3 * (x + dx);
                const uchar* const tone = shade - dx;
                pixel[0] = tone[moved[0]];
                pixel[1] = tone[moved[1]];
                pixel[2] = tone[moved[2]];
            } else {
                pixel[0] = from[0];
                pixel[1] = from[1];
                pixel[2] = from[2];
            }
            pixel += 3;
            from += 3;
        };
        draw(0, 0, std::min(1, last));
        for (int x = 1; x < last; ++x)
            draw(x, x - 1, x + 1);
        if (last > 0)
            draw(last, last - 1, last);
    }
}

void TWaterEffect::Animate(const QImage& source, QImage& target) {
    Propagate();
    Refract(source, target);
}

} // namespace zanvoro
