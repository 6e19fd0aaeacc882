/*
 * Builds a DbError from a QSqlError: the engine's text, else the driver's, else a fixed message.
 */
#include "DbError.h"

#include <QSqlError>

namespace zanvoro {

DbError DbError::fromSql(const QSqlError& error) {
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.driverText();
    if (text.isEmpty())
        text = QStringLiteral("Unknown database error");
    return DbError(text);
}

} // namespace zanvoro
