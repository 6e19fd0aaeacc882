/*
 * Lists the user tables by name, reads each table's column names, and selects rowid plus, for
 * every column, its typeof and its value. From that it builds one line per row. Failed queries are
 * recorded as test failures, and the dump goes on with what it has.
 */
#include "TableDump.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace zanvoro::test {
namespace {

QStringList columnsOf(const QSqlDatabase& db, const QString& table) {
    QSqlQuery info(db);
    // Column 1 of a table_info row is the column's name.
    EXPECT_TRUE(info.exec(QStringLiteral("pragma table_info(\"%1\")").arg(table)));
    QStringList columns;
    while (info.next())
        columns.append(info.value(1).toString());
    return columns;
}

} // namespace

QStringList tableDump(const QSqlDatabase& db) {
    QStringList lines;
    QSqlQuery tables(db);
    // Names starting with sqlite_ are the engine's internal tables and are left out.
    EXPECT_TRUE(tables.exec(QStringLiteral(
        "select name from sqlite_master where type = 'table' and name not like 'sqlite_%' order by name")));
    while (tables.next()) {
        const QString table = tables.value(0).toString();
        const QStringList columns = columnsOf(db, table);
        QString select = QStringLiteral("select rowid");
        for (const QString& column : columns)
            select += QStringLiteral(", typeof(\"%1\"), \"%1\"").arg(column);
        QSqlQuery rows(db);
        EXPECT_TRUE(rows.exec(select + QStringLiteral(" from \"%1\" order by rowid").arg(table)));
        while (rows.next()) {
            QStringList values;
            for (int column = 0; column < columns.size(); ++column)
                values.append(rows.value(1 + 2 * column).toString() + u' ' +
                              rows.value(2 + 2 * column).toString());
            lines.append(table + u' ' + rows.value(0).toString() + QStringLiteral(": ") +
                         values.join(QStringLiteral(" | ")));
        }
    }
    return lines;
}

} // namespace zanvoro::test
