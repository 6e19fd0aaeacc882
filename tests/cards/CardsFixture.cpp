/*
 * Each test gets a data module created over its temporary folder and an emptied record of shown
 * message boxes. Tests then add rows through the module's connection and read NameCard rows back
 * by ID.
 */
#include "CardsFixture.h"

#include "DatabaseRows.h"
#include "MessageBoxes.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace zanvoro::test {

CardsFixture::CardsFixture() {
    dm.DataModuleCreate();
    MessageBoxes::clearShown();
}

void CardsFixture::addCard(const QVariantMap& columns) {
    DatabaseRows::addCard(dm.conn, columns);
}

void CardsFixture::addClass(int id, int parent, const QString& name) {
    dm.conn.exec(
        QStringLiteral("insert into ClassSet (ID, PID, Name) values (:ID, :PID, :Name)"),
        {{QStringLiteral("ID"), id}, {QStringLiteral("PID"), parent}, {QStringLiteral("Name"), name}});
}

QVariantMap CardsFixture::card(int id) {
    QSqlQuery query(dm.conn.database());
    query.prepare(QStringLiteral("select * from NameCard where ID = :ID"));
    query.bindValue(QStringLiteral(":ID"), id);
    QVariantMap row;
    // A failed query or a missing ID gives an empty map, so a test's value() lookups return
    // invalid QVariants.
    if (!query.exec() || !query.next())
        return row;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        row.insert(record.fieldName(i), query.value(i));
    return row;
}

QList<int> CardsFixture::cardNumbers() {
    QSqlQuery query(dm.conn.database());
    QList<int> numbers;
    // Ordered by ID so the list compares directly with expected lists such as {1}.
    query.exec(QStringLiteral("select ID from NameCard order by ID"));
    while (query.next())
        numbers.append(query.value(0).toInt());
    return numbers;
}

} // namespace zanvoro::test
