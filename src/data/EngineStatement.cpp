#include "EngineStatement.h"

#include "DbError.h"
#include "EngineHandle.h"

#include <QSqlDatabase>
#include <QStringEncoder>
#include <QVariant>
#include <sqlite3.h>

namespace zanvoro {

EngineStatement::EngineStatement(const QSqlDatabase& db, const QString& sql)
    : m_db(engineHandle(db)) {
    if (sqlite3_prepare16_v2(m_db, sql.utf16(), -1, &m_statement, nullptr) != SQLITE_OK)
        fail();
    // One buffer per parameter, made now: the engine keeps pointers into the buffers of texts bound
    // earlier, so the list of buffers must never be reallocated (a short text lives inside its
    // string object, which a reallocation would move).
    m_texts.resize(std::size_t(sqlite3_bind_parameter_count(m_statement)) + 1);
}

EngineStatement::~EngineStatement() {
    sqlite3_finalize(m_statement);
}

void EngineStatement::bind(int position, const QString& text) {
    // Encoded into a buffer kept for the position, so that a row of texts costs no allocation.
    if (position < 1 || std::size_t(position) >= m_texts.size())
        throw DbError(QStringLiteral("The statement has no parameter %1").arg(position));
    std::string& utf8 = m_texts[std::size_t(position)];
    utf8.resize(std::size_t(text.size()) * 3);
    QStringEncoder encoder(QStringEncoder::Utf8);
    char* end = encoder.appendToBuffer(utf8.data(), text);
    utf8.resize(std::size_t(end - utf8.data()));
    if (sqlite3_bind_text(m_statement, position, utf8.data(), static_cast<int>(utf8.size()), SQLITE_STATIC) !=
        SQLITE_OK)
        fail();
}

void EngineStatement::bind(int position, int value) {
    if (sqlite3_bind_int(m_statement, position, value) != SQLITE_OK)
        fail();
}

void EngineStatement::bindInteger(int position, qint64 value) {
    if (sqlite3_bind_int64(m_statement, position, value) != SQLITE_OK)
        fail();
}

void EngineStatement::bindNull(int position) {
    if (sqlite3_bind_null(m_statement, position) != SQLITE_OK)
        fail();
}

void EngineStatement::bindText(int position, QByteArrayView utf8) {
    // An empty text is bound as one, not as a null: the pointer given is never null.
    static const char empty = 0;
    const char* bytes = utf8.isEmpty() ? &empty : utf8.data();
    if (sqlite3_bind_text(m_statement, position, bytes, static_cast<int>(utf8.size()), SQLITE_STATIC) !=
        SQLITE_OK)
        fail();
}

void EngineStatement::bind(int position, const QVariant& value) {
    const int type = value.metaType().id();
    if (value.isNull())
        bindNull(position);
    else if (type == QMetaType::Int || type == QMetaType::LongLong)
        bindInteger(position, value.toLongLong());
    else
        bind(position, value.toString());
}

void EngineStatement::run() {
    const int status = sqlite3_step(m_statement);
    sqlite3_reset(m_statement);
    if (status != SQLITE_DONE && status != SQLITE_ROW)
        fail();
}

void EngineStatement::restart() {
    sqlite3_reset(m_statement);
}

bool EngineStatement::next() {
    const int status = sqlite3_step(m_statement);
    if (status == SQLITE_ROW)
        return true;
    if (status != SQLITE_DONE) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_reset(m_statement);
        throw DbError(message);
    }
    return false;
}

bool EngineStatement::isNull(int column) const {
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

qint64 EngineStatement::integer(int column) const {
    return sqlite3_column_int64(m_statement, column);
}

QByteArrayView EngineStatement::text(int column) const {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return bytes ? QByteArrayView(bytes, sqlite3_column_bytes(m_statement, column)) : QByteArrayView();
}

bool EngineStatement::isReal(int column) const {
    return sqlite3_column_type(m_statement, column) == SQLITE_FLOAT;
}

double EngineStatement::real(int column) const {
    return sqlite3_column_double(m_statement, column);
}

void EngineStatement::fail() const {
    throw DbError(QString::fromUtf8(sqlite3_errmsg(m_db)));
}

} // namespace zanvoro
