/*
 * Test helpers for the database: read one value, insert a card from a map of columns, and list the
 * class rows as text.
 */
#include "DatabaseRows.h"

#include "DbConnection.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace zanvoro::test {

QVariant DatabaseRows::scalar(DbConnection& connection, const QString& sql) {
    QSqlQuery query(connection.database());
    // A failure marks the test failed but lets it go on, and value(0) then gives an invalid
    // QVariant.
    EXPECT_TRUE(query.exec(sql) && query.next()) << sql.toStdString();
    return query.value(0);
}

QVariant DatabaseRows::scalarIn(const QString& path, const QString& sql) {
    DbConnection connection(path);
    return scalar(connection, sql);
}

void DatabaseRows::addCard(DbConnection& connection, const QVariantMap& columns) {
    QStringList marks;
    // The map's keys go into the statement unquoted, and each gets a placeholder of the same name.
    // keys() keeps the map's sorted order, so the column list and the placeholder list line up.
    for (const QString& column : columns.keys())
        marks.append(QLatin1Char(':') + column);
    connection.exec(QStringLiteral("insert into NameCard (") + columns.keys().join(QLatin1Char(',')) +
                        QStringLiteral(") values (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                    columns);
}

QStringList DatabaseRows::classRows(DbConnection& connection) {
    QSqlQuery query(connection.database());
    EXPECT_TRUE(query.exec(QStringLiteral("select ID, PID, Name from ClassSet order by ID")));
    QStringList rows;
    while (query.next())
        rows.append(query.value(0).toString() + QLatin1Char('/') + query.value(1).toString() +
                    QLatin1Char('/') + query.value(2).toString());
    return rows;
}

} // namespace zanvoro::test
