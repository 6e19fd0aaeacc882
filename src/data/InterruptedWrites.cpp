#include "InterruptedWrites.h"

#include "AppError.h"
#include "CardDatabase.h"
#include "FileIo.h"
#include "FolderLock.h"
#include "ReplacingFile.h"

#include <QDir>
#include <QFileInfo>

namespace zanvoro {
namespace {

bool exists(const QString& path) {
    return QFileInfo::exists(path);
}

// Moves a file with its journal; a journal already beside the destination stays where it is.
void moveWithJournal(const QString& from, const QString& to) {
    FileIo::rename(from, to);
    if (exists(CardDatabase::journalPath(from)) && !exists(CardDatabase::journalPath(to)))
        FileIo::rename(CardDatabase::journalPath(from), CardDatabase::journalPath(to));
    FileIo::syncDirectoryOf(to);
}

void separateKeptCopy(const QString& database, const QString& kept) {
    // The journal, if any, belongs to the one file both names stand for, which stays the database.
    if (exists(CardDatabase::journalPath(kept)) && !exists(CardDatabase::journalPath(database)))
        FileIo::rename(CardDatabase::journalPath(kept), CardDatabase::journalPath(database));
    ReplacingFile copy(kept);
    FileIo::copyFile(database, copy.descriptor());
    copy.commit();
}

} // namespace

QStringList InterruptedWrites::leftovers(const QString& databasePath) {
    const QString database = QFileInfo(databasePath).absoluteFilePath();
    QStringList found =
        ReplacingFile::leftoversOf(database) + ReplacingFile::leftoversOf(CardDatabase::keptPath(database));
    const QString converting = database + QStringLiteral(".converted.converting");
    for (const QString& file :
         {QString(database + QStringLiteral(".new")), QString(database + QStringLiteral(".converted")),
          converting, QString(converting + QStringLiteral(".new"))})
        for (const QString& path : {file, CardDatabase::journalPath(file)})
            if (exists(path))
                found.append(path);
    return found;
}

void InterruptedWrites::repair(const QString& databasePath) {
    const QString database = QFileInfo(databasePath).absoluteFilePath();
    const QString kept = CardDatabase::keptPath(database);
    if (!QFileInfo(database).absoluteDir().exists())
        return;
    const FolderLock lock(database, FolderLock::Wait::Never);
    if (!lock.held())
        return;
    // A restore writes the new file completely before it renames the database to its kept name;
    // so the database missing while both the kept file and a new file are there means a restore
    // stopped between its two renames. The restore never finished: the previous database returns.
    if (!exists(database) && exists(kept) && !ReplacingFile::leftoversOf(database).isEmpty())
        moveWithJournal(kept, database);
    if (FileIo::sameFile(database, kept))
        separateKeptCopy(database, kept);
    for (const QString& leftover : leftovers(database)) {
        try {
            FileIo::remove(leftover);
        } catch (const AppError& error) {
            qWarning("%s", qUtf8Printable(error.message()));
        }
    }
}

} // namespace zanvoro
