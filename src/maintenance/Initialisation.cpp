#include "Initialisation.h"

#include "CardDatabase.h"
#include "DbConnection.h"

namespace zanvoro {

void Initialisation::run(DbConnection& database) {
    database.transaction([&database] {
        for (const char* sql : {"delete from notecard", "delete from NameCard", "delete from classSet"})
            database.exec(QString::fromLatin1(sql));
        // What was kept about the cards goes with them; the file is then as a new one is.
        for (const CardDatabase::LaterTable& later : CardDatabase::laterTables())
            database.exec(QStringLiteral("drop table if exists ") + later.name);
        // Card numbers start again: the identity the cards' UIDs are made of is made anew when next
        // needed, so a new card 1 is not taken for the card 1 of an earlier export.
        database.exec(QStringLiteral("pragma user_version = 0"));
    });
    database.forgetUndo();
}

} // namespace zanvoro
