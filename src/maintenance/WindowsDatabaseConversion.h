#pragma once

#include <QString>

namespace zanvoro {

// Carries a card database made by the Windows program over into a card database of our own format.
// That file is a Jet 4 (Access) file with the program's database password; it is read through
// JetReader (a helper process under a time limit), never opened by our engine.
class WindowsDatabaseConversion {
public:
    // The database password the Windows program gave its card database.
    static QString password() { return QStringLiteral("gzkkahba61"); }
    // Where the original of a converted card database is kept: beside it, with ".jet" added.
    static QString keptPath(const QString& databasePath) { return databasePath + QStringLiteral(".jet"); }

    // Whether the file starts with a Jet 4 header (the magic and the version byte). Only reads.
    static bool isJetFile(const QString& path);

    // Writes a card database of our own format at target from the six tables of jetFile: every row
    // and value, columns matched without regard to letter case, other columns left out. The file is
    // built under a temporary name beside target and renamed into place when complete; target must
    // not exist. jetFile is only read. Raises AppError (JetError when the file cannot be read or is
    // not a card database with the password above); nothing is then left behind.
    static void convert(const QString& jetFile, const QString& target);

    // Converts the Jet card database at databasePath in its place: the converted database replaces
    // it only once complete, and the original, unchanged, is kept as keptPath() (or, when that name
    // is taken, keptPath() with a number added). Returns the path where the original is kept.
    // Raises AppError; databasePath is then as it was and nothing else is left behind.
    static QString convertInPlace(const QString& databasePath);
};

} // namespace zanvoro
