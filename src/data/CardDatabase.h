#pragma once

#include <QString>
#include <QStringList>

namespace zanvoro {

// Where the card database lives and how a new one is made.
class CardDatabase {
public:
    static QString fileName() { return QStringLiteral("NameCardV20.mdb"); }
    static QString directoryName() { return QStringLiteral("DataBase"); }

    // The previous database a restore keeps beside the file (one generation), and the engine's
    // rollback journal of a database file.
    static QString keptPath(const QString& filePath) { return filePath + QStringLiteral(".bak"); }
    static QString journalPath(const QString& filePath) { return filePath + QStringLiteral("-journal"); }

    // The database file beside the program: <appDir>/DataBase/NameCardV20.mdb, where an existing
    // directory (and file) is matched without regard to letter case.
    static QString locate(const QString& appDir);

    // Makes a new card database at filePath, with its directory: the six tables, one UserName row
    // (empty password, first-run flag set) and the postal code table. The file is built under a
    // temporary name and renamed into place, so a failure never leaves a half-made database.
    // Raises DbError. Never touches an existing file.
    // The database directory and file are private to their owner (0700 and 0600).
    static void create(const QString& filePath);

    // The statements that make the tables and indexes of a new card database, before any row.
    static QStringList schemaStatements();

    // A table that a card database gets only when it is first needed, so that the files of
    // earlier versions (and a new database) stay as they were until then. It travels with the file
    // (backup, restore) and goes with the cards when they are cleared.
    struct LaterTable {
        QString name;
        QString statement; // "create table if not exists ..."
    };
    // The groups of cards the user marked as not duplicates (IgnoredDuplicates).
    static LaterTable ignoredDuplicates();
    // The UID another program or database gave an imported card, with the name it came with
    // (KeptUids).
    static LaterTable keptUids();
    static QList<LaterTable> laterTables();

    // Makes a file 0600 or a directory 0700; false when that is not possible (not ours).
    static bool restrictToOwner(const QString& path);
    // Takes the group's and others' permission bits off path; the owner's stay as they are, so a
    // folder or file its owner made read-only stays read-only. False when that is not possible.
    static bool removeOthersAccess(const QString& path);
    // Tightens the directory, the file and any rollback journal of an existing database to
    // their owner alone (removeOthersAccess), where they are ours.
    static void restrictExisting(const QString& filePath);
};

} // namespace zanvoro
