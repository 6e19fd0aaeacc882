#include "Initialisation.h"

#include "DbConnection.h"

namespace zanvoro {

void Initialisation::run(DbConnection& database) {
    database.transaction([&database] {
        for (const char* sql : {"delete from notecard", "delete from NameCard", "delete from classSet"})
            database.exec(QString::fromLatin1(sql));
    });
}

} // namespace zanvoro
