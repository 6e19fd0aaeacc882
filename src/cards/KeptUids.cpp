/*
 * Checks, makes and writes the table of kept card UIDs, using the connection's SQL helpers and one
 * prepared upsert.
 */
#include "KeptUids.h"

#include "CardDatabase.h"

namespace zanvoro {

bool KeptUids::exist(DbConnection& connection) {
    return connection
               .scalar(
                   QStringLiteral("select count(*) from sqlite_master where type = 'table' and name = :Name"),
                   {{QStringLiteral("Name"), CardDatabase::keptUids().name}})
               .toLongLong() != 0;
}

void KeptUids::make(DbConnection& connection) {
    connection.transaction([&] { connection.exec(CardDatabase::keptUids().statement); });
}

QString KeptUids::rowsFrom() {
    return QStringLiteral("select Card, Uid, Name from KeptUid where Card >= ? order by Card");
}

KeptUids::KeptUids(DbConnection& connection)
    : m_insert(
          connection.database(),
          QStringLiteral("insert into KeptUid (Card, Uid, Name) values (?1, ?2, ?3) on conflict (Card) do "
                         "update set Uid = ?2, Name = ?3 where Name <> ?3")) {}

// The one prepared statement is rebound and run for each card.
void KeptUids::keep(qint64 card, QByteArrayView uid, QByteArrayView name) {
    m_insert.bindInteger(1, card);
    m_insert.bindText(2, uid);
    m_insert.bindText(3, name);
    m_insert.run();
}

} // namespace zanvoro
