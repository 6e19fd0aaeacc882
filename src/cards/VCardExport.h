#pragma once

#include "DbConnection.h"
#include "VCardVersion.h"

#include <QIODevice>
#include <QList>
#include <QString>

namespace zanvoro {

// Cards of a card database out to a vCard file: the cards of the numbers given, in that order,
// each with its class path and dated notes and the UID CardUid gives it in this database. The cards
// are read in blocks within one read transaction, so the file shows the cards as they were at one
// moment and memory stays flat however many there are. A number without a card (deleted since the
// list was read) is passed over.
class VCardExport {
public:
    // Writes to `path` under a temporary name and renames it into place once it is whole and on
    // disk: a failed export leaves an older file as it was. Gives the number of cards written.
    // Raises AppError (DbError from the engine, the system's reason for a file).
    static int writeFile(DbConnection& connection, const QList<qint64>& cards, const QString& path,
                         VCardVersion version, const QString& databaseIdentity);
    static int write(DbConnection& connection, const QList<qint64>& cards, QIODevice& device,
                     VCardVersion version, const QString& databaseIdentity);
};

} // namespace zanvoro
