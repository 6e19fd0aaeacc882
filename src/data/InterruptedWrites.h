#pragma once

#include <QString>
#include <QStringList>

namespace zanvoro {

// Puts right, at start-up, what a write killed halfway left in the folder of the card database:
//  - a restore stopped after the database was renamed to its kept name and before the new file
//    took its place: the database goes back under its own name (with its journal), so the
//    previous database is in force and nothing is lost;
//  - a kept database that is a second name of the database file (a hard link, as earlier
//    versions kept it): it becomes a copy of its own, so later writes no longer change it;
//  - the program's own temporary files: new files not yet renamed into place (<file>.part-XXXXXX,
//    <file>.bak.part-XXXXXX), a new database not yet finished (<file>.new) and the work files of a
//    conversion (<file>.converted...), with their journals. Nothing else in the folder is touched.
// Leaves the folder alone while another copy of the program is replacing a file in it.
class InterruptedWrites {
public:
    // Raises AppError when the database cannot be put back under its name; a leftover that cannot
    // be removed only goes to the log.
    static void repair(const QString& databasePath);

    // The program's temporary files in the folder of databasePath, by full path.
    static QStringList leftovers(const QString& databasePath);
};

} // namespace zanvoro
