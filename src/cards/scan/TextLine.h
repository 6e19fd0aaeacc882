#pragma once

#include <QRect>
#include <QString>

namespace zanvoro {

// One line of text as read off a card: its text and where it stands in the picture.
struct TextLine {
    QString text;
    QRect box;              // in the picture's pixels
    int size = 0;           // the height of its characters in pixels
    bool vertical = false;  // read top to bottom
    float confidence = 100; // 0..100, as the text engine judged it
};

} // namespace zanvoro
