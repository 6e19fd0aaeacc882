#pragma once

#include <QString>

namespace zanvoro {

// Something found while reading the files of an import, for the user to see, with its file and
// line (0: the file as a whole). A problem that refuses its file (it is no vCard file, or cannot be
// read) refuses the whole import.
struct ImportProblem {
    QString file;
    int line = 0;
    QString message;
    bool refusesFile = false;
};

} // namespace zanvoro
