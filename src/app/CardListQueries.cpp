/*
 * Sets the card list dataset's statement for each view and opens it, binding typed values as
 * parameters, and deletes a card's notes and row inside one undoable transaction.
 */
#include "CardListQueries.h"

#include "CardSearch.h"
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
    // The keys become one JSON array, for example 3, 7 and 12 as "[3,7,12]", which json_each turns
    // back into rows for the in test; an empty list gives "[]" and so no cards.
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
    list.setSql(CardSearch::statement(column));
    list.setParam(QStringLiteral("text"), CardListQueries::searchPattern(text));
}

} // namespace

QString CardListQueries::searchPattern(const QString& text) {
    // For "li" the pattern is "%li%", matching the text anywhere in the column.
    return QLatin1Char('%') + text + QLatin1Char('%');
}

void CardListQueries::quickSearch(SqlDataset& list, const QString& column, const QString& text) {
    setSearch(list, column, text);
    list.open();
}

void CardListQueries::showSearchResult(SqlDataset& list, const QString& column, const QString& text,
                                       std::vector<qint64> keys) {
    setSearch(list, column, text);
    // The dataset is opened from the keys found beforehand rather than with a plain open.
    list.openWithKeys(std::move(keys));
}

void CardListQueries::deleteCard(TDM& dm, SqlDataset& list, qint64 key) {
    DbConnection& connection = dm.conn;
    connection.undoableTransaction([&] {
        // The card's ID is looked up from its row key, since notes refer to the card by ID through
        // Card_ID.
        const QVariant id = connection.scalar(QStringLiteral("select ID from NameCard where rowid = :key"),
                                              {{QStringLiteral("key"), key}});
        if (id.isNull())
            return; // deleted meanwhile: nothing left to delete
        // The notes go first, then removeKey takes the card out of the list; both steps sit in the
        // same transaction.
        connection.exec(QStringLiteral("delete from NoteCard where Card_ID = :id"),
                        {{QStringLiteral("id"), id}});
        list.removeKey(key);
    });
}

} // namespace zanvoro
