#pragma once

#include "DbConnection.h"

#include <QString>

namespace zanvoro {

// What tells one card database from another in the UIDs of its cards (CardUid): a random number
// kept in the file's header (the engine's user version, which the schema does not use), so it
// travels with every copy of the file, a backup and its restore included. It is made the first
// time it is asked for, and made anew when the database is initialised, since card numbers then
// start again.
class DatabaseIdentity {
public:
    // The identity as eight hexadecimal digits; made first when the file has none. Raises DbError.
    static QString of(DbConnection& connection);
    // A new identity, replacing the one the file has. Raises DbError.
    static QString renew(DbConnection& connection);
};

} // namespace zanvoro
