// The identity a card database gives its cards' UIDs: kept in the file, new after initialisation.
#include "DatabaseIdentity.h"
#include "CardDatabaseFixture.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace zanvoro;
using namespace zanvoro::test;

TEST(DatabaseIdentity, IsMadeOnceTravelsWithACopyOfTheFileAndIsNewWhenRenewed) {
    Database db("db");
    const QString identity = DatabaseIdentity::of(db.connection);
    EXPECT_EQ(identity.size(), 8);
    EXPECT_NE(identity, QStringLiteral("00000000"));
    EXPECT_EQ(DatabaseIdentity::of(db.connection), identity);

    // A copy of the file, as a backup is, carries it; another new database has its own.
    db.connection.close();
    ASSERT_TRUE(QFile::copy(db.path(), db.file("backup.mdb")));
    DbConnection backup(db.file("backup.mdb"));
    backup.open();
    EXPECT_EQ(DatabaseIdentity::of(backup), identity);
    Database other("other");
    EXPECT_NE(DatabaseIdentity::of(other.connection), identity);

    const QString renewed = DatabaseIdentity::renew(backup);
    EXPECT_NE(renewed, identity);
    EXPECT_EQ(DatabaseIdentity::of(backup), renewed);
}
