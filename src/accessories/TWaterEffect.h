#pragma once

#include <QtGlobal>
#include <memory>
#include <vector>

class QImage;

namespace zanvoro {

// A small water simulation over a picture: a height map of the picture's size on which drops
// raise the surface, waves spread and fade, and each frame is drawn by shifting the picture's
// pixels along the slope of the surface. Integer arithmetic only; 0 is the calm surface.
//
// Two maps hold the surface now and one step earlier; a step writes the new state over the older
// one and exchanges the two. Pictures are 24 bits a pixel (blue, green, red).
class TWaterEffect {
public:
    TWaterEffect();
    ~TWaterEffect();
    TWaterEffect(const TWaterEffect&) = delete;
    TWaterEffect& operator=(const TWaterEffect&) = delete;

    // Sets the size and clears the surface; a size that is not positive in both ways becomes 0 x 0.
    void Resize(int width, int height);
    // Calms the surface.
    void Flatten();
    // Raises the disc of the given radius around (x, y) by amount. A coordinate outside the area is
    // replaced by a random one at least radius + 1 away from the edges; where the area is too small
    // for that, nothing happens.
    void AddDrop(int x, int y, int radius, int amount);
    // One wave step.
    void Propagate();
    // Draws target from source through the surface. Both are made 24 bits a pixel; the source must
    // have the size of the area (otherwise nothing is drawn), the target is given that size.
    void Refract(const QImage& source, QImage& target);
    // One step, then one frame.
    void Animate(const QImage& source, QImage& target);

    int width() const { return Width; }
    int height() const { return Height; }
    int dampingPercent() const { return DampingPercent; }
    // The surface now, and one step earlier; x and y must lie inside the area.
    qint32 heightAt(int x, int y) const { return CurrentRows[static_cast<std::size_t>(y)][x]; }
    qint32 olderHeightAt(int x, int y) const { return NextRows[static_cast<std::size_t>(y)][x]; }

private:
    int Width = 0;
    int Height = 0;
    std::unique_ptr<qint32[]> currentMap; // Width x Height heights, row by row
    std::unique_ptr<qint32[]> olderMap;
    std::vector<qint32*> CurrentRows;      // the start of each row of the current map
    std::vector<qint32*> NextRows;         // the start of each row of the older map
    std::vector<const uchar*> SourceLines; // each row of the source picture, for one frame
    std::vector<uchar> ShadeTable;         // byte - slope, held within 0 to 255, for every slope
    quint8 DampingPercent = 20;
};

} // namespace zanvoro
