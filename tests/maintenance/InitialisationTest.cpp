/*
 * Tests Initialisation::run on the sample database. It empties NoteCard, NameCard and ClassSet,
 * sets user_version to 0 and drops IgnoredDuplicate, while UserName, BackDate, Zip and the
 * password stay. A trigger that aborts deleting cards shows that a failure leaves the tables and
 * user_version as they were.
 */
#include "Initialisation.h"
#include "CardDatabase.h"
#include "DbError.h"
#include "SampleDatabaseFixture.h"

namespace zanvoro::test {
namespace {

class InitialisationTest : public SampleDatabaseFixture {
protected:
    void SetUp() override {
        SampleDatabaseFixture::SetUp();
        // A BackDate row is added so that keeping the table shows as a count of 1.
        run(QStringLiteral("insert into BackDate values ('2026-03-04', '/backups/cards.KX')"));
    }
    // The rows of each table, and the password.
    QStringList contents() {
        QStringList counts;
        for (const char* table : {"NoteCard", "NameCard", "ClassSet", "UserName", "BackDate", "Zip"})
            counts.append(
                QString::fromLatin1(table) + QLatin1Char(':') +
                scalar(QStringLiteral("select count(*) from ") + QString::fromLatin1(table)).toString());
        return counts << scalar(QStringLiteral("select Passwordchk from UserName")).toString();
    }
};

TEST_F(InitialisationTest, EmptiesNotesCardsAndClassesOnly) {
    run(QStringLiteral("pragma user_version = 12345")); // the identity in the cards' UIDs
    Initialisation::run(dm.conn);
    EXPECT_EQ(scalar(QStringLiteral("pragma user_version")).toInt(), 0);
    EXPECT_EQ(contents(), QStringList({QStringLiteral("NoteCard:0"), QStringLiteral("NameCard:0"),
                                       QStringLiteral("ClassSet:0"), QStringLiteral("UserName:1"),
                                       QStringLiteral("BackDate:1"), QStringLiteral("Zip:3148"),
                                       QStringLiteral("secret")}));
    Initialisation::run(dm.conn); // nothing left to delete is no error
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from NameCard")).toInt(), 0);
}

// The groups marked as not duplicates name cards by their numbers, which start again.
TEST_F(InitialisationTest, ForgetsTheGroupsMarkedAsNotDuplicates) {
    // IgnoredDuplicate is made with the statement the application uses, then given one group of
    // card numbers.
    run(CardDatabase::ignoredDuplicates().statement);
    run(QStringLiteral("insert into IgnoredDuplicate (Cards) values ('1,2')"));
    Initialisation::run(dm.conn);
    EXPECT_EQ(
        scalar(QStringLiteral("select count(*) from sqlite_master where name = 'IgnoredDuplicate'")).toInt(),
        0);
}

TEST_F(InitialisationTest, AFailureInTheMiddleDeletesNothing) {
    // The trigger aborts the first delete from NameCard with its own message, which the DbError
    // must carry unchanged.
    run(QStringLiteral("create trigger keep_cards before delete on NameCard begin select raise(abort, "
                       "'cards are kept'); end"));
    run(QStringLiteral("pragma user_version = 12345"));
    const QStringList before = contents();
    try {
        Initialisation::run(dm.conn);
        ADD_FAILURE() << "the tables were emptied";
    } catch (const DbError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("cards are kept"));
    }
    // Both the rows and user_version are as before, so the deletes and the reset are undone
    // together.
    EXPECT_EQ(contents(), before);
    EXPECT_EQ(scalar(QStringLiteral("pragma user_version")).toInt(), 12345);
}

} // namespace
} // namespace zanvoro::test
