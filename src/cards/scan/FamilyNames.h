#pragma once

#include <QStringView>

namespace zanvoro {

// The family names Chinese names start with: the common ones of one character and the compound
// ones (欧阳, 司马).
class FamilyNames {
public:
    // Whether a text starts with a family name.
    static bool begin(QStringView text);
};

} // namespace zanvoro
