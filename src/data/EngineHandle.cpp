/*
 * Returns the raw sqlite3 pointer behind a QtSql connection, read out of the driver's handle
 * variant.
 */
#include "EngineHandle.h"

#include "DbError.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <sqlite3.h>

namespace zanvoro {

sqlite3* engineHandle(const QSqlDatabase& db) {
    const QVariant handle = db.driver()->handle();
    // Any other type name means the driver is not SQLite's, so the variant is left unread.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw DbError(QStringLiteral("The database driver gives no engine handle"));
    return *static_cast<sqlite3* const*>(handle.constData());
}

} // namespace zanvoro
