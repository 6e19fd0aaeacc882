#pragma once

#include <QImage>

namespace zanvoro {

// Makes a picture of a card easier to read: the light evened out (a shadow or a lamp's bright spot
// taken out, so the paper is one white) and the slant of its lines measured, so that the picture
// can be turned straight.
class PictureCleaner {
public:
    // The picture in grey with its background made even.
    static QImage evenLight(const QImage& picture);
    // Whether the grey picture is of a card printed light on dark paper (three quarters of it
    // dark): the text engine reads dark print on light paper only.
    static bool darkPaper(const QImage& grey);
    // The grey picture with long straight rules (a line between two columns, under a name) taken
    // out: the text engine takes them for letters or joins the columns they part.
    static QImage withoutRules(const QImage& grey);
    // The slant of the text lines in degrees (positive: the lines rise to the right), up to about
    // 20 degrees either way; 0 when no lines are found, or a slight slant not surely.
    static double slant(const QImage& grey);
    // The picture turned by `degrees` about its centre, the corners that come in filled with white,
    // enlarged so that nothing is cut off.
    static QImage turned(const QImage& picture, double degrees);
};

} // namespace zanvoro
