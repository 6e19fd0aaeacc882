/*
 * Seeds and inspects the class table of a fresh card database for tests. Rows go in through
 * parameter-bound inserts, each batch inside one transaction on the shared connection, and reads
 * go through DatabaseRows. commitsDuring hooks the engine's commit callback on the raw sqlite3
 * handle, so a test can count how many transactions some work committed.
 */
#include "ClassTableFixture.h"

#include "DatabaseRows.h"

#include <QSqlDriver>
#include <sqlite3.h>

namespace zanvoro::test {

ClassTableFixture::ClassTableFixture()
    : connection(dir.makeCardDatabase()) {}

// ID, PID and Name are bound as parameters, so a null QVariant name is stored as SQL NULL and
// quotes in a name never become part of the statement text.
void ClassTableFixture::addClasses(const QList<ClassRow>& rows) {
    QSqlDatabase db = connection.database();
    // The whole batch shares one transaction, so it costs one commit however many rows it holds.
    db.transaction();
    for (const ClassRow& row : rows)
        connection.exec(QStringLiteral("insert into ClassSet (ID, PID, Name) values (:ID, :PID, :Name)"),
                        {{QStringLiteral("ID"), row.id},
                         {QStringLiteral("PID"), row.parent},
                         {QStringLiteral("Name"), row.name}});
    db.commit();
}

// Every card gets the same Name 'card' and only its Class varies; the value is bound as given, so
// text or the largest int can be stored as a class.
void ClassTableFixture::addCards(const QVariantList& classes) {
    QSqlDatabase db = connection.database();
    db.transaction();
    for (const QVariant& value : classes)
        connection.exec(QStringLiteral("insert into NameCard (Name, Class) values ('card', :Class)"),
                        {{QStringLiteral("Class"), value}});
    db.commit();
}

void ClassTableFixture::addBranchesWithCards() {
    addClasses({{1, 0, QStringLiteral("A")},
                {2, 1, QStringLiteral("B")},
                {3, 2, QStringLiteral("C")},
                {4, 1, QStringLiteral("D")},
                {5, 0, QStringLiteral("E")}});
    addCards({1, 2, 3});
}

int ClassTableFixture::commitsDuring(const std::function<void()>& work) {
    // The Qt SQLite driver hands out its sqlite3* wrapped in a QVariant; data() points at that
    // pointer, so it is dereferenced once.
    sqlite3* db = *static_cast<sqlite3**>(connection.database().driver()->handle().data());
    int commits = 0;
    // The hook runs on each commit; the lambda bumps the int it is given and returns 0, which lets
    // the commit go ahead, since a nonzero return turns it into a rollback.
    sqlite3_commit_hook(
        db, [](void* counter) { return ++*static_cast<int*>(counter), 0; }, &commits);
    work();
    // The hook is removed before returning, because it points at the local counter, which dies
    // here.
    sqlite3_commit_hook(db, nullptr, nullptr);
    return commits;
}

void ClassTableFixture::run(const QString& sql) {
    connection.exec(sql);
}

QVariant ClassTableFixture::scalar(const QString& sql) {
    return DatabaseRows::scalar(connection, sql);
}

QStringList ClassTableFixture::classRows() {
    return DatabaseRows::classRows(connection);
}

} // namespace zanvoro::test
