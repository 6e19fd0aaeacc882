#pragma once

#include <QImage>

struct Pix;

namespace zanvoro {

// A picture in the image library's own form, freed with its owner.
class LeptPicture {
public:
    LeptPicture() = default;
    explicit LeptPicture(Pix* pix);
    ~LeptPicture();
    LeptPicture(LeptPicture&& other) noexcept;
    LeptPicture& operator=(LeptPicture&& other) noexcept;
    LeptPicture(const LeptPicture&) = delete;
    LeptPicture& operator=(const LeptPicture&) = delete;

    // A grey picture (8 bits a pixel) of any QImage, and back.
    static LeptPicture fromGrey(const QImage& picture);
    QImage toGrey() const;

    Pix* get() const { return m_pix; }
    explicit operator bool() const { return m_pix != nullptr; }

private:
    Pix* m_pix = nullptr;
};

} // namespace zanvoro
