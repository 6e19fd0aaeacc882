#include "ClassTableFixture.h"

#include <QSqlQuery>

namespace zanvoro::test {

ClassTableFixture::ClassTableFixture()
    : connection(dir.makeCardDatabase()) {}

void ClassTableFixture::addClasses(const QList<ClassRow>& rows) {
    QSqlDatabase db = connection.database();
    db.transaction();
    for (const ClassRow& row : rows)
        connection.exec(QStringLiteral("insert into ClassSet (ID, PID, Name) values (:ID, :PID, :Name)"),
                        {{QStringLiteral("ID"), row.id},
                         {QStringLiteral("PID"), row.parent},
                         {QStringLiteral("Name"), row.name}});
    db.commit();
}

void ClassTableFixture::addCards(const QVariantList& classes) {
    QSqlDatabase db = connection.database();
    db.transaction();
    for (const QVariant& value : classes)
        connection.exec(QStringLiteral("insert into NameCard (Name, Class) values ('card', :Class)"),
                        {{QStringLiteral("Class"), value}});
    db.commit();
}

void ClassTableFixture::run(const QString& sql) {
    connection.exec(sql);
}

QVariant ClassTableFixture::scalar(const QString& sql) {
    QSqlQuery query(connection.database());
    EXPECT_TRUE(query.exec(sql) && query.next()) << sql.toStdString();
    return query.value(0);
}

QStringList ClassTableFixture::classRows() {
    QSqlQuery query(connection.database());
    EXPECT_TRUE(query.exec(QStringLiteral("select ID, PID, Name from ClassSet order by ID")));
    QStringList rows;
    while (query.next())
        rows.append(query.value(0).toString() + QLatin1Char('/') + query.value(1).toString() +
                    QLatin1Char('/') + query.value(2).toString());
    return rows;
}

} // namespace zanvoro::test
