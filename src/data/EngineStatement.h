#pragma once

#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <string>
#include <vector>

class QSqlDatabase;
struct sqlite3;
struct sqlite3_stmt;

namespace zanvoro {

// One statement prepared on the engine's own handle of an open connection, for writing or reading
// many rows quickly: values are bound by position (from 1); a write is run once per row, a read is
// stepped row by row, its values read in place without a copy. Bound values stay bound until bound
// again. Raises DbError with the engine's text.
class EngineStatement {
public:
    EngineStatement(const QSqlDatabase& db, const QString& sql);
    ~EngineStatement();
    EngineStatement(const EngineStatement&) = delete;
    EngineStatement& operator=(const EngineStatement&) = delete;

    void bind(int position, const QString& text);
    void bind(int position, int value);
    void bindInteger(int position, qint64 value);
    void bindNull(int position);
    // Binds UTF-8 text without copying it: the bytes must stay where they are until the statement
    // has run with them.
    void bindText(int position, QByteArrayView utf8);
    // A value as the database stores it: null, a whole number (Int, LongLong) or text.
    void bind(int position, const QVariant& value);
    void run();

    // Reading: the statement from its first row again (with the values bound now), then each next
    // row; false after the last.
    void restart();
    bool next();
    bool isNull(int column) const;
    qint64 integer(int column) const;
    // A column's value as UTF-8 text (empty for null; a number as the engine writes it), valid until
    // the statement moves on.
    QByteArrayView text(int column) const;
    // Whether the column holds a number with a fraction (which the toolkit's driver shows in a form
    // of its own).
    bool isReal(int column) const;
    double real(int column) const;

private:
    [[noreturn]] void fail() const;

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_statement = nullptr;
    std::vector<std::string> m_texts; // the UTF-8 form of each bound text, by position
};

} // namespace zanvoro
