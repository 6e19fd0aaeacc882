#pragma once

#include "CardRecord.h"

#include <QImage>
#include <QString>

namespace zanvoro {

// A card read from a picture, for the user to check in the new-card dialog before it is stored:
// the fields read, the picture beside them, and which of the pictures chosen together it is.
struct ScannedCard {
    CardRecord card;
    QImage picture;
    QString fileName; // the picture's file name, without its folder
    int number = 1;   // counted from 1
    int count = 1;    // pictures chosen together
};

} // namespace zanvoro
