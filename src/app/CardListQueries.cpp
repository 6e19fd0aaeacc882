#include "CardListQueries.h"

#include "DbConnection.h"
#include "SqlDataset.h"
#include "TDM.h"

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

namespace {

void setSearch(SqlDataset& list, const QString& column, const QString& text) {
    list.setSql(QString());
    list.setSql(QStringLiteral("select * from NameCard where ") + column +
                QStringLiteral(" Like :text Order By ID"));
    list.setParam(QStringLiteral("text"), CardListQueries::searchPattern(text));
}

} // namespace

QString CardListQueries::searchPattern(const QString& text) {
    return QLatin1Char('%') + text + QLatin1Char('%');
}

void CardListQueries::quickSearch(SqlDataset& list, const QString& column, const QString& text) {
    setSearch(list, column, text);
    list.open();
}

void CardListQueries::showSearchResult(SqlDataset& list, const QString& column, const QString& text,
                                       std::vector<qint64> keys) {
    setSearch(list, column, text);
    list.openWithKeys(std::move(keys));
}

void CardListQueries::deleteCurrentCard(TDM& dm, SqlDataset& list) {
    const int id = list.fieldByName(QStringLiteral("ID")).asInteger();
    DbConnection& connection = dm.conn;
    try {
        connection.transaction([&] {
            connection.exec(QStringLiteral("delete from NoteCard where Card_ID = :id"),
                            {{QStringLiteral("id"), id}});
            list.remove();
        });
    } catch (...) {
        dm.cardsChanged({id}); // rolled back: the card is there after all
        throw;
    }
    dm.cardsChanged({id});
}

} // namespace zanvoro
