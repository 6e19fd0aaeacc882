#include "DatabaseBackup.h"

#include "AppError.h"
#include "FileIo.h"
#include "LockedDatabaseFile.h"
#include "ReplacingFile.h"

#include <QDir>

namespace zanvoro {

void DatabaseBackup::copy(const QString& databasePath, const QString& archivePath) {
    // Renaming a copy over the live file would leave every connection on the replaced one.
    if (FileIo::sameFile(databasePath, archivePath))
        throw AppError(QStringLiteral("The archive cannot be the database file itself: %1")
                           .arg(QDir::toNativeSeparators(archivePath)));
    const LockedDatabaseFile source(databasePath);
    // What an earlier backup to this name left when it was stopped halfway.
    ReplacingFile::removeLeftoversOf(archivePath);
    ReplacingFile archive(archivePath);
    source.copyTo(archive.descriptor());
    archive.commit();
}

} // namespace zanvoro
