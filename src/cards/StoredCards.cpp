/*
 * Reads one stored card into a CardRecord. The NameCard row gives its number, its text fields and
 * its class key, ClassPathTable turns that key into a path, and NoteCard rows supply its notes.
 */
#include "StoredCards.h"

#include "DbError.h"

#include <QSqlQuery>
#include <QVariant>

namespace zanvoro {

StoredCards::StoredCards(DbConnection& connection)
    : m_connection(connection)
    , m_classes(connection) {}

QString StoredCards::textColumnList() {
    QStringList names;
    for (const CardRecord::Column& column : CardRecord::textColumns())
        names.append(QString::fromLatin1(column.name));
    return names.join(QStringLiteral(", "));
}

CardRecord StoredCards::read(qint64 id) {
    QSqlQuery row = m_connection.run(
        QStringLiteral("select ID, Class, %1 from NameCard where ID = :ID").arg(textColumnList()),
        {{QStringLiteral("ID"), id}});
    // A number with no row raises DbError before the notes query is run.
    if (!row.next())
        throw DbError(QStringLiteral("There is no card %1").arg(id));
    CardRecord card;
    card.id = row.value(0).toInt();
    // Text columns start at index 2, after ID and Class, in the same order textColumnList listed
    // them.
    int i = 2;
    for (const CardRecord::Column& column : CardRecord::textColumns())
        card.*column.field = row.value(i++).toString();
    card.classPath = m_classes.path(row.value(1).toLongLong());
    QSqlQuery notes = m_connection.run(
        QStringLiteral("select Note_date, Note_Txt from NoteCard where Card_ID = :ID order by rowid"),
        {{QStringLiteral("ID"), id}});
    while (notes.next())
        card.notes.append({notes.value(0).toString(), notes.value(1).toString()});
    return card;
}

} // namespace zanvoro
