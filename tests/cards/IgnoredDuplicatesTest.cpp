// Groups of cards marked as not duplicates: kept in the card database, and the groups they hide.
#include "IgnoredDuplicates.h"
#include "CardDatabaseFixture.h"
#include "DbError.h"

#include <gtest/gtest.h>

using namespace zanvoro;
using namespace zanvoro::test;

namespace {

// The reason defaults to NameAndContact because shown() is expected to hide or show a group by its
// cards alone.
DuplicateGroup group(QList<qint64> cards, DuplicateReason reason = DuplicateReason::NameAndContact) {
    return {reason, std::move(cards)};
}

} // namespace

TEST(IgnoredDuplicates, AreKeptInTheDatabaseFile) {
    Database db("db");
    EXPECT_TRUE(IgnoredDuplicates::read(db.connection).isEmpty()); // a file that never had one
    // The expected read shows that each mark is stored with its ids sorted and duplicates dropped,
    // so {9, 3, 3} becomes {3, 9}. A set marked twice is kept once, and the marks come back
    // sorted. Closing and reopening proves they are in the file.
    IgnoredDuplicates::add(db.connection, {9, 3, 3});
    IgnoredDuplicates::add(db.connection, {5, 7});
    IgnoredDuplicates::add(db.connection, {3, 9}); // marked twice
    db.connection.close();
    db.connection.open();
    EXPECT_EQ(IgnoredDuplicates::read(db.connection), (QList<QList<qint64>>{{3, 9}, {5, 7}}));
}

// A found group is hidden only when every one of its cards lies in a single marked group, whatever
// its reason and even if it has fewer cards. Cards spread over two marks, or one card outside the
// mark, keep it shown.
TEST(IgnoredDuplicates, HideAGroupAllOfWhoseCardsLieInOneMarkedGroup) {
    const QList<QList<qint64>> marked{{3, 7, 9}, {20, 21}};
    struct Case {
        const char* what;
        DuplicateGroup found;
        bool shown;
    };
    const Case cases[] = {
        {"the same cards", group({3, 7, 9}), false},
        {"the same cards by a weaker reason", group({3, 7, 9}, DuplicateReason::NameAndCompany), false},
        {"some of them, once one was merged", group({3, 9}), false},
        {"a card more", group({3, 7, 9, 12}), true},
        {"cards of two marked groups", group({9, 20}), true},
        {"cards never marked", group({1, 2}), true},
        {"one marked card with another", group({1, 3}), true},
    };
    for (const Case& c : cases) {
        const QList<DuplicateGroup> shown = IgnoredDuplicates::shown({c.found}, marked);
        EXPECT_EQ(shown.size() == 1, c.shown) << c.what;
    }
    const QList<DuplicateGroup> found{group({1, 2}), group({3, 7, 9}), group({4, 5})};
    // The remaining groups keep their order.
    EXPECT_EQ(IgnoredDuplicates::shown(found, marked), (QList<DuplicateGroup>{group({1, 2}), group({4, 5})}));
}

// The trigger aborts every later insert, so add must throw DbError and leave the earlier mark as
// it was.
TEST(IgnoredDuplicates, AFailureMarksNothing) {
    Database db("db");
    IgnoredDuplicates::add(db.connection, {1, 2});
    db.connection.exec(QStringLiteral("create trigger refuse before insert on IgnoredDuplicate "
                                      "begin select raise(abort, 'refused'); end"));
    EXPECT_THROW(IgnoredDuplicates::add(db.connection, {3, 4}), DbError);
    EXPECT_EQ(IgnoredDuplicates::read(db.connection), (QList<QList<qint64>>{{1, 2}}));
}
