#pragma once

#include <QStringList>

class QSqlDatabase;

namespace zanvoro::test {

// Every row of every table of a database, each with its table, row key and every value with its
// type ("NoteCard 3: integer 1 | text 2026-01-01 00:00:00 | text 张三 note"), tables by name and
// rows by key: two databases that give the same lines hold the same data, numbers included.
QStringList tableDump(const QSqlDatabase& db);

} // namespace zanvoro::test
