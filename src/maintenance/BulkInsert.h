#pragma once

#include "EngineStatement.h"

#include <QStringList>
#include <functional>

class QSqlDatabase;

namespace zanvoro {

// Writes many rows into one table through statements prepared on the engine's own handle: the rows
// go in groups, one statement of many rows per group, which costs the engine far less per row than
// a statement per row; the few left over go in one by one. Raises DbError with the engine's text.
class BulkInsert {
public:
    // Binds the values of the caller's row `row` in the columns' order, at positions first + 1,
    // first + 2, ... of `statement`.
    using BindRow = std::function<void(EngineStatement& statement, qsizetype row, int first)>;

    BulkInsert(const QSqlDatabase& db, const QString& table, const QStringList& columns);

    // Writes the rows 0 to rows - 1, in that order. The error raised is that of the first row that
    // fails, as when every row is written alone: when binding a row raises, the rows of its group
    // before it are written first.
    void write(qsizetype rows, const BindRow& bind);

    // Rows per group.
    static constexpr int groupRows = 32;

private:
    int m_columns;
    EngineStatement m_one;
    EngineStatement m_group;
};

} // namespace zanvoro
