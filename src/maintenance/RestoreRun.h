#pragma once

#include <QString>

namespace zanvoro {

class TDM;

// One restore: a backup archive becomes the live card database of the data module again. An
// archive the Windows program made (a Jet file) is converted first, into a temporary card database
// that is restored instead; the archive itself is only read.
class RestoreRun {
public:
    // Checks the archive (or its conversion) and puts a copy in place (DatabaseRestore). On any
    // failure the database in force before stays in force and conn is open on it; raises AppError
    // (JetError, DbError) with the cause.
    static void run(TDM& dm, const QString& archivePath);
};

} // namespace zanvoro
