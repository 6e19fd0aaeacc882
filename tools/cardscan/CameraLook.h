#pragma once

#include <QImage>
#include <cstdint>

namespace zanvoro::cardscan {

// A clean card picture made to look like a phone's photo of it: laid on a desk, turned by up to
// 15 degrees either way, seen a little from the side, blurred, grainy, lit unevenly, and stored
// as a JPEG of middling quality. The seed chooses how much of each.
class CameraLook {
public:
    static QImage photograph(const QImage& card, std::uint32_t seed);
    // The picture through the JPEG coder at the given quality.
    static QImage jpeg(const QImage& picture, int quality);
};

} // namespace zanvoro::cardscan
