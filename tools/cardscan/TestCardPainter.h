#pragma once

#include "TestCardContent.h"

#include <QImage>
#include <cstdint>

namespace zanvoro::cardscan {

// Draws a test card as a clean scan at 300 dpi (90 x 54 mm: 1063 x 638 pixels, upright for a card
// set top to bottom; a card in both languages shows its Chinese side above its English side), in
// the CJK and Latin faces the system has, the face and sizes chosen by the seed.
class TestCardPainter {
public:
    static QImage paint(const TestCardContent& card, std::uint32_t seed);
};

} // namespace zanvoro::cardscan
