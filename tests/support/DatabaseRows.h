#pragma once

#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace zanvoro {
class DbConnection;
}

namespace zanvoro::test {

// What the tests put into a card database and read out of it behind the program's back.
class DatabaseRows {
public:
    // The first column of the first row; the test fails, naming the statement, when the statement
    // fails or gives no row.
    static QVariant scalar(DbConnection& connection, const QString& sql);
    // The same on a connection of its own to the database file at path.
    static QVariant scalarIn(const QString& path, const QString& sql);
    // One card from column → value; ID is given by the caller or left to the engine.
    static void addCard(DbConnection& connection, const QVariantMap& columns);
    // Every class as "ID/PID/Name", by key.
    static QStringList classRows(DbConnection& connection);
};

} // namespace zanvoro::test
