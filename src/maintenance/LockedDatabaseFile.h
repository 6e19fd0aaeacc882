#pragma once

#include "DbConnection.h"

#include <QString>

struct sqlite3_file;

namespace zanvoro {

// A card database file held under a read lock for as long as this object lives: no connection, of
// this process or another, can write to the file meanwhile, so its bytes are one consistent
// database. A rollback journal left by a crash is rolled back into the file before it is locked.
//
// The bytes are read through the engine's own descriptors of the file. Opening and closing a
// descriptor of our own would not do: closing any descriptor of a file drops every lock this
// process holds on it.
class LockedDatabaseFile {
public:
    // Raises DbError with the engine's text when the file cannot be opened and locked.
    explicit LockedDatabaseFile(const QString& path);
    ~LockedDatabaseFile();
    LockedDatabaseFile(const LockedDatabaseFile&) = delete;
    LockedDatabaseFile& operator=(const LockedDatabaseFile&) = delete;

    qint64 size() const;
    // Writes the whole file, byte for byte, to the descriptor out. Raises AppError.
    void copyTo(int out) const;

private:
    bool copyInKernel(int out, qint64 size) const;
    void copyThroughEngine(int out, qint64 size) const;

    DbConnection m_connection;
    sqlite3_file* m_file = nullptr;
    int m_descriptor = -1;
};

} // namespace zanvoro
