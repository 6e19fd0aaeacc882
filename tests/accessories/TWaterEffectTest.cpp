/*
 * Tests TWaterEffect, the surface behind the about box's ripples. AddDrop raises a disc of cells,
 * Propagate makes new heights from the current map and keeps the current one as the older map, and
 * Refract draws a picture shifted and shaded by the surface's slopes. Each fixture starts on a 350
 * by 60 surface. Small surfaces are used where exact numbers are traced cell by cell.
 */
#include "TWaterEffect.h"

#include <QImage>
#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace zanvoro;

namespace {

// The size of the banner in the about box.
constexpr int kBannerWidth = 350;
constexpr int kBannerHeight = 60;

// Every non-zero height of the current map, by (x, y).
std::map<std::pair<int, int>, qint32> raisedCells(const TWaterEffect& water) {
    // Keys are ordered by x first, then y. For a radius-1 disc, the third entry is therefore its
    // centre, which the random-drop test relies on.
    std::map<std::pair<int, int>, qint32> cells;
    for (int y = 0; y < water.height(); ++y)
        for (int x = 0; x < water.width(); ++x)
            if (water.heightAt(x, y) != 0)
                cells[{x, y}] = water.heightAt(x, y);
    return cells;
}

// Both the current and the older map must be flat for the surface to count as calm.
bool isCalm(const TWaterEffect& water) {
    for (int y = 0; y < water.height(); ++y)
        for (int x = 0; x < water.width(); ++x)
            if (water.heightAt(x, y) != 0 || water.olderHeightAt(x, y) != 0)
                return false;
    return true;
}

// A picture with a different colour at every pixel.
QImage pattern(int width, int height) {
    // Format_BGR888 is the format Refract gives its target.
    QImage picture(width, height, QImage::Format_BGR888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixelColor(x, y, QColor((x * 7) % 256, (y * 11) % 256, (x + y * 3) % 256));
    return picture;
}

class WaterEffect : public ::testing::Test {
protected:
    void SetUp() override { water.Resize(kBannerWidth, kBannerHeight); }
    TWaterEffect water;
};

} // namespace

TEST_F(WaterEffect, StartsCalmWithTwentyPercentDamping) {
    EXPECT_EQ(water.dampingPercent(), 20);
    EXPECT_TRUE(isCalm(water));
    TWaterEffect unsized;
    EXPECT_EQ(unsized.width(), 0);
    EXPECT_EQ(unsized.height(), 0);
    // An unsized surface has no cells. A drop and a step on it must leave nothing to read or
    // write.
    unsized.AddDrop(-1, -1, 1, 30); // no area, nothing to raise
    unsized.Propagate();
}

TEST_F(WaterEffect, ADropOfRadiusOneRaisesTheCellAndItsFourNeighbours) {
    // Radius 1 covers every cell at distance 1 or less: the centre and its four direct neighbours,
    // all raised to the full height.
    water.AddDrop(100, 30, 1, 30);
    const std::map<std::pair<int, int>, qint32> expected = {
        {{100, 30}, 30}, {{99, 30}, 30}, {{101, 30}, 30}, {{100, 29}, 30}, {{100, 31}, 30}};
    EXPECT_EQ(raisedCells(water), expected);
}

TEST_F(WaterEffect, ADropAtTheCornerRaisesOnlyTheCellsInside) {
    water.AddDrop(0, 0, 1, 30);
    const std::map<std::pair<int, int>, qint32> expected = {{{0, 0}, 30}, {{1, 0}, 30}, {{0, 1}, 30}};
    EXPECT_EQ(raisedCells(water), expected);
    // Radius 2 at the far corner. (x - 2, y) lies at squared distance 4 and counts, (x - 1, y - 1)
    // at 2 counts, and (x - 2, y - 1) at 5 falls outside 4.
    water.AddDrop(kBannerWidth - 1, kBannerHeight - 1, 2, 5);
    EXPECT_EQ(water.heightAt(kBannerWidth - 3, kBannerHeight - 1), 5);
    EXPECT_EQ(water.heightAt(kBannerWidth - 2, kBannerHeight - 2), 5);
    EXPECT_EQ(water.heightAt(kBannerWidth - 3, kBannerHeight - 2), 0); // 2² + 1² is beyond the radius
}

TEST_F(WaterEffect, OneStepSpreadsADropIntoTheFiveByFiveSquareAroundIt) {
    water.AddDrop(100, 30, 1, 30);
    water.Propagate();
    std::map<std::pair<int, int>, qint32> expected;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const int ring = std::max(std::abs(dx), std::abs(dy));
            const bool corner = std::abs(dx) == 2 && std::abs(dy) == 2;
            // The centre sees four neighbours at 30: 120 / 4 = 30, then 30 * 204 / 256 = 23. A
            // ring-one cell sees three (90 / 4 = 22, giving 17), a ring-two edge cell sees one (30
            // / 4 = 7, giving 5), and a corner sees none.
            const qint32 value = ring == 0 ? 23 : ring == 1 ? 17 : corner ? 0 : 5;
            if (value != 0)
                expected[{100 + dx, 30 + dy}] = value;
        }
    EXPECT_EQ(raisedCells(water), expected);
    // The state before the step is kept as the older one.
    EXPECT_EQ(water.olderHeightAt(100, 30), 30);
    EXPECT_EQ(water.olderHeightAt(99, 30), 30);
    EXPECT_EQ(water.olderHeightAt(101, 31), 0);
}

TEST_F(WaterEffect, AtTheEdgesACellCountsItsNearestInsideCellsForTheMissingOnes) {
    water.AddDrop(0, 0, 1, 30);
    water.Propagate();
    // (0, 0) counts itself three times and (1, 0) and (0, 1) twice each: 210 / 4 = 52, 52 * 204 / 256.
    EXPECT_EQ(water.heightAt(0, 0), 41);
    // Through the clamped row above, (1, 0) sees (0, 0) twice, itself once and (0, 1) once: 120 /
    // 4 = 30, giving 23. (1, 1) sees three cells at 30: 22, giving 17.
    EXPECT_EQ(water.heightAt(1, 0), 23);
    EXPECT_EQ(water.heightAt(0, 1), 23);
    EXPECT_EQ(water.heightAt(1, 1), 17);
    // (1, 0) counts twice for (2, 0): as its left neighbour and, the row above being row 0, upper left.
    EXPECT_EQ(water.heightAt(2, 0), 11);
    EXPECT_EQ(water.heightAt(2, 2), 0);
}

TEST_F(WaterEffect, ADropInTheMiddleDiesOutCompletelyAfterAFixedNumberOfSteps) {
    const struct {
        int height;
        int steps;
    } cases[] = {{30, 18}, {60, 22}, {549, 32}};
    for (const auto& c : cases) {
        // Clears the previous case's surface, so the cases do not add up.
        water.Flatten();
        water.AddDrop(kBannerWidth / 2, kBannerHeight / 2, 1, c.height);
        for (int step = 1; step < c.steps; ++step)
            water.Propagate();
        EXPECT_FALSE(isCalm(water)) << c.height << " after " << c.steps - 1 << " steps";
        water.Propagate();
        EXPECT_TRUE(isCalm(water)) << c.height << " after " << c.steps << " steps";
    }
}

TEST_F(WaterEffect, ADropGivenOutsideTheAreaLandsAtARandomPlaceAwayFromTheEdges) {
    std::set<int> columns;
    std::set<int> rows;
    for (int i = 0; i < 5000; ++i) {
        water.Flatten();
        const bool randomColumn = i % 2 == 0;
        if (randomColumn)
            water.AddDrop(i % 4 == 0 ? -1 : kBannerWidth, 30, 1, 1);
        else
            water.AddDrop(100, i % 4 == 1 ? -1 : kBannerHeight, 1, 1);
        const auto cells = raisedCells(water);
        ASSERT_EQ(cells.size(), 5u); // the whole disc lies inside
        const auto [centreX, centreY] = std::next(cells.begin(), 2)->first;
        (randomColumn ? columns : rows).insert(randomColumn ? centreX : centreY);
    }
    // Across 5000 tries, the random centres reach exactly 2 at the low end and the size minus 2 at
    // the high end. A centre at 348 still keeps its disc within columns 347 to 349.
    EXPECT_EQ(*columns.begin(), 2);
    EXPECT_EQ(*columns.rbegin(), kBannerWidth - 2);
    EXPECT_EQ(*rows.begin(), 2);
    EXPECT_EQ(*rows.rbegin(), kBannerHeight - 2);
}

TEST_F(WaterEffect, ARandomDropOnAnAreaTooSmallForItsRadiusDoesNothing) {
    TWaterEffect small;
    small.Resize(3, 3);
    small.AddDrop(-1, 1, 1, 30);
    small.AddDrop(1, -1, 1, 30);
    EXPECT_TRUE(isCalm(small));
    small.AddDrop(1, 1, 1, 30); // a drop given inside still falls
    EXPECT_EQ(raisedCells(small).size(), 5u);

    // With centres from 2 to the size minus 2, a 3-wide side leaves no place and a 4-wide side
    // leaves only 2. The random drop therefore lands on (2, 2).
    small.Resize(4, 4); // room for exactly one place
    small.AddDrop(-1, -1, 1, 7);
    EXPECT_EQ(small.heightAt(2, 2), 7);
    EXPECT_EQ(raisedCells(small).size(), 5u);
}

TEST_F(WaterEffect, ResizingClearsTheSurfaceAndAnEmptySizeMeansNoArea) {
    water.AddDrop(10, 10, 3, 100);
    water.Resize(20, 10);
    EXPECT_EQ(water.width(), 20);
    EXPECT_TRUE(isCalm(water));
    // A zero height makes both sizes zero, not just the height.
    water.Resize(20, 0);
    EXPECT_EQ(water.width(), 0);
    EXPECT_EQ(water.height(), 0);
}

TEST_F(WaterEffect, ACalmSurfaceShowsThePictureUnchanged) {
    const QImage source = pattern(kBannerWidth, kBannerHeight);
    QImage target(kBannerWidth, kBannerHeight, QImage::Format_RGB32);
    target.fill(Qt::black);
    // The target takes the source's format, here replacing RGB32. With no slope anywhere, every
    // pixel is copied.
    water.Refract(source, target);
    EXPECT_EQ(target.format(), QImage::Format_BGR888);
    EXPECT_EQ(target, source);
}

TEST_F(WaterEffect, ASlopeShiftsAndShadesThePixelsAndAVerticalSlopeOnlyShifts) {
    // A single raised cell at (3, 0): to its left the surface rises to the right (brighter, the
    // picture taken from the left), to its right it falls (darker, taken from the right).
    QImage source(8, 4, QImage::Format_BGR888);
    source.fill(QColor(200, 150, 100));
    source.setPixelColor(0, 0, QColor(128, 1, 254));
    source.setPixelColor(6, 0, QColor(128, 254, 1));
    source.setPixelColor(3, 2, QColor(9, 9, 9));
    water.Resize(8, 4);
    water.AddDrop(3, 0, 0, 2);
    QImage target;
    water.Refract(source, target);

    // Each pixel reads from its position moved against the slope between its two neighbours, and
    // only the horizontal slope shades it. (2, 0) has slope 2 - 0, reads x = 0 and gains 2. (4, 0)
    // has slope 0 - 2, reads x = 6 and loses 2. (3, 0) has vertical slope -2 and reads y = 2.
    QImage expected = source;
    expected.setPixelColor(2, 0, QColor(130, 3, 255)); // (0, 0) + 2, blue held at 255
    expected.setPixelColor(4, 0, QColor(126, 252, 0)); // (6, 0) - 2, blue held at 0
    expected.setPixelColor(3, 0, QColor(9, 9, 9));     // (3, 2), moved down by 2, unshaded
    EXPECT_EQ(target, expected);
}

TEST_F(WaterEffect, TheSteepestSlopesThatStayInsideAOneRowPictureShadeFully) {
    QImage source(8, 1, QImage::Format_BGR888);
    source.fill(QColor(50, 60, 70));
    source.setPixelColor(0, 0, QColor(250, 100, 3));
    source.setPixelColor(7, 0, QColor(3, 100, 250));
    water.Resize(8, 1);
    water.AddDrop(0, 0, 0, 7); // pixel 0 looks 7 to the right, pixel 7 looks 7 to the left
    water.AddDrop(7, 0, 0, 7);
    QImage target;
    water.Refract(source, target);

    QImage expected = source;
    // At pixel 0 the missing left neighbour counts as pixel 0 itself, giving a slope of 0 - 7 =
    // -7. The pixel reads x = 7 and darkens by 7, with red held at 0.
    expected.setPixelColor(0, 0, QColor(0, 93, 243));   // (7, 0) - 7
    expected.setPixelColor(7, 0, QColor(255, 107, 10)); // (0, 0) + 7
    EXPECT_EQ(target, expected); // pixels 1 and 6 would look beyond the picture: left as they are
}

TEST_F(WaterEffect, ASlopePointingOutsideThePictureLeavesThePixelAsItIs) {
    const QImage source = pattern(5, 4);
    water.Resize(5, 4);
    water.AddDrop(0, 0, 0, 10); // slopes of 10 at (0, 0), (1, 0) and (0, 1): beyond the picture
    QImage target(5, 4, QImage::Format_BGR888);
    target.fill(Qt::black);
    // The target started black, so a slope pointing outside copies the source's own pixel rather
    // than leaving the target's.
    water.Refract(source, target);
    EXPECT_EQ(target, source);
}

TEST_F(WaterEffect, AFrameIsOneStepThenOneRefraction) {
    const QImage source = pattern(kBannerWidth, kBannerHeight);
    TWaterEffect twin;
    twin.Resize(kBannerWidth, kBannerHeight);
    water.AddDrop(100, 30, 3, 300);
    twin.AddDrop(100, 30, 3, 300);
    QImage animated;
    QImage byHand;
    QImage previous;
    for (int frame = 0; frame < 3; ++frame) {
        // Animate on one surface must equal Propagate followed by Refract on an identical twin,
        // for each of three frames.
        water.Animate(source, animated);
        twin.Propagate();
        twin.Refract(source, byHand);
        EXPECT_EQ(animated, byHand);
        EXPECT_NE(animated, source);
        EXPECT_NE(animated, previous); // the ripple moves
        previous = animated.copy();
    }
}

TEST_F(WaterEffect, APictureOfAnotherSizeIsNotDrawn) {
    const QImage source = pattern(10, 10);
    QImage target = pattern(4, 4);
    const QImage before = target.copy();
    // The 10 by 10 source does not match the 350 by 60 surface, so Refract leaves the target as it
    // was.
    water.Refract(source, target);
    EXPECT_EQ(target, before);
}
