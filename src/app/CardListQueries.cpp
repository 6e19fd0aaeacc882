#include "CardListQueries.h"

#include "DbConnection.h"
#include "SqlDataset.h"

#include <QStringList>

namespace zanvoro {

void CardListQueries::showAll(SqlDataset& list) {
    list.close();
    list.setSql(QStringLiteral("select * from NameCard order by ID"));
    list.open();
}

void CardListQueries::showClasses(SqlDataset& list, const QList<int>& classKeys) {
    QStringList keys;
    for (int key : classKeys)
        keys.append(QString::number(key));
    list.close();
    list.setSql(QStringLiteral("select * from NameCard where Class in (select value from json_each(:classes))"
                               " order by ID"));
    list.setParam(QStringLiteral("classes"),
                  QString(QLatin1Char('[') + keys.join(QLatin1Char(',')) + QLatin1Char(']')));
    list.open();
}

void CardListQueries::quickSearch(SqlDataset& list, const QString& column, const QString& text) {
    list.setSql(QString());
    list.setSql(QStringLiteral("select * from NameCard where ") + column +
                QStringLiteral(" Like :text Order By ID"));
    list.setParam(QStringLiteral("text"), QString(QLatin1Char('%') + text + QLatin1Char('%')));
    list.open();
}

void CardListQueries::deleteCurrentCard(DbConnection& connection, SqlDataset& list) {
    const int id = list.fieldByName(QStringLiteral("ID")).asInteger();
    connection.transaction([&] {
        connection.exec(QStringLiteral("delete from NoteCard where Card_ID = :id"),
                        {{QStringLiteral("id"), id}});
        list.remove();
    });
}

} // namespace zanvoro
