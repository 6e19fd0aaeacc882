/*
 * Restores from the archive itself, or from its conversion written into a scratch folder that is
 * removed when run returns or throws.
 */
#include "RestoreRun.h"

#include "AppError.h"
#include "DatabaseRestore.h"
#include "WindowsDatabaseConversion.h"

#include <QTemporaryDir>

namespace zanvoro {

void RestoreRun::run(TDM& dm, const QString& archivePath) {
    QTemporaryDir scratch; // holds the conversion of a Windows archive, removed with it
    QString source = archivePath;
    if (WindowsDatabaseConversion::isJetFile(archivePath)) {
        // The scratch folder is only checked when a conversion needs it.
        if (!scratch.isValid())
            throw AppError(
                QStringLiteral("No room for converting the archive: %1").arg(scratch.errorString()));
        source = scratch.filePath(QStringLiteral("converted.mdb"));
        WindowsDatabaseConversion::convert(archivePath, source);
    }
    DatabaseRestore::checkCardDatabase(source);
    DatabaseRestore::putInPlace(dm, source);
}

} // namespace zanvoro
