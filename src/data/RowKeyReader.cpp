/*
 * Runs a key statement on the engine handle under a toolkit connection and collects column 0 of
 * each row as a 64-bit key. Named parameters are bound through bind, which maps each value type
 * the way the toolkit's driver does. A progress handler reads the caller's flag so that a long
 * read can be stopped. On cancel, error or success alike, the statement is finalized by the
 * pointer that owns it.
 */
#include "RowKeyReader.h"

#include "DbConnection.h"
#include "DbError.h"
#include "EngineHandle.h"

#include <QDateTime>
#include <memory>
#include <sqlite3.h>

namespace zanvoro {
namespace {

DbError engineError(sqlite3* db) {
    return DbError(QString::fromUtf8(sqlite3_errmsg(db)));
}

// Binds a value as the toolkit's driver does for DbConnection::run, so that a statement answers
// the same whichever of the two runs it.
void bind(sqlite3* db, sqlite3_stmt* statement, int index, const QVariant& value) {
    // Text is bound as UTF-16 with its length in bytes, two per unit. SQLITE_TRANSIENT makes the
    // engine copy the text, because the QString passed in is a temporary.
    const auto text = [&](const QString& string) {
        return sqlite3_bind_text16(statement, index, string.utf16(), static_cast<int>(string.size() * 2),
                                   SQLITE_TRANSIENT);
    };
    int result = SQLITE_OK;
    // A null variant and a null string both bind SQL NULL, while an empty but non-null string goes
    // to the default case and binds empty text.
    if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isNull())) {
        result = sqlite3_bind_null(statement, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            result = sqlite3_bind_blob(statement, index, bytes.constData(), static_cast<int>(bytes.size()),
                                       SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            // Booleans and every integer width are bound as one 64-bit integer, so true is stored
            // as 1.
            result = sqlite3_bind_int64(statement, index, value.toLongLong());
            break;
        case QMetaType::Double:
            result = sqlite3_bind_double(statement, index, value.toDouble());
            break;
        case QMetaType::QDateTime:
            result = text(value.toDateTime().toString(Qt::ISODateWithMs));
            break;
        case QMetaType::QTime:
            result = text(value.toTime().toString(QStringLiteral("hh:mm:ss.zzz")));
            break;
        default:
            result = text(value.toString());
            break;
        }
    }
    if (result != SQLITE_OK)
        throw engineError(db);
}

} // namespace

std::optional<std::vector<qint64>> RowKeyReader::read(DbConnection& connection, const QString& keyStatement,
                                                      const QVariantMap& params,
                                                      const std::atomic_bool& cancelled) {
    sqlite3* db = engineHandle(connection.database());
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare16_v2(db, keyStatement.utf16(), static_cast<int>(keyStatement.size() * 2), &raw,
                             nullptr) != SQLITE_OK)
        throw engineError(db);
    // From here on, every return and every throw finalizes the prepared statement.
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        const QByteArray name = DbConnection::paramName(it.key()).toUtf8();
        // A parameter the statement does not name gets index 0 and is skipped, so params may hold
        // more names than the statement uses.
        if (const int index = sqlite3_bind_parameter_index(raw, name.constData()))
            bind(db, raw, index, it.value());
    }
    // The engine asks now and then whether to go on; a cancelled reading stops there.
    sqlite3_progress_handler(
        db, 4096, [](void* flag) { return static_cast<const std::atomic_bool*>(flag)->load() ? 1 : 0; },
        const_cast<std::atomic_bool*>(&cancelled));
    std::vector<qint64> keys;
    int result = SQLITE_ROW;
    while ((result = sqlite3_step(raw)) == SQLITE_ROW)
        keys.push_back(sqlite3_column_int64(raw, 0));
    // The handler is removed before returning, so later statements on this connection do not
    // consult a flag that may no longer exist.
    sqlite3_progress_handler(db, 0, nullptr, nullptr);
    // Cancel is checked before the step's result, because an interrupted step ends with an error
    // code that would otherwise be raised as a DbError.
    if (cancelled.load())
        return std::nullopt;
    if (result != SQLITE_DONE)
        throw engineError(db);
    return keys;
}

} // namespace zanvoro
