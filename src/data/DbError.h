#pragma once

#include "AppError.h"

class QSqlError;

namespace zanvoro {

// An error of the database engine or of the data layer; the text is the engine's own.
class DbError : public AppError {
public:
    using AppError::AppError;
    static DbError fromSql(const QSqlError& error);
};

// A value that cannot be read as the type asked for (a null read as text, a number, a date).
class ConversionError : public DbError {
public:
    using DbError::DbError;
};

} // namespace zanvoro
