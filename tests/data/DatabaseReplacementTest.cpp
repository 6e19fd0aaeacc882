#include "AppError.h"
#include "CardSearch.h"
#include "CardTextCheck.h"
#include "DatabaseReaders.h"
#include "DbConnection.h"
#include "SqlDataset.h"
#include "TDM.h"
#include "TempDir.h"

#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace zanvoro;
using namespace zanvoro::test;

namespace {

void addCards(DbConnection& connection, const QList<std::pair<int, QString>>& cards) {
    for (const auto& [id, name] : cards)
        connection.exec(QStringLiteral("insert into NameCard (ID, Name, Company) values (:id, :name, :name)"),
                        {{QStringLiteral("id"), id}, {QStringLiteral("name"), name}});
}

// The program's database with three cards, and another card database with five others, ready to
// be put in its place.
class DatabaseReplacement : public ::testing::Test {
protected:
    void SetUp() override {
        dm.DataModuleCreate();
        addCards(dm.conn,
                 {{1, QStringLiteral("旧一")}, {2, QStringLiteral("旧二")}, {3, QStringLiteral("旧三")}});
        dm.cardText.rebuild();
        dm.cardText.waitForReading();
        replacement = elsewhere.makeCardDatabase();
        DbConnection other(replacement);
        addCards(other, {{10, QStringLiteral("新十")},
                         {11, QStringLiteral("新十一")},
                         {12, QStringLiteral("王新")},
                         {13, QStringLiteral("新")},
                         {14, QStringLiteral("x新x")}});
    }

    // Puts the other database in place, as a restore does: a copy renamed over the file.
    void putReplacementInPlace() {
        const QString part = dm.databasePath() + QStringLiteral(".part");
        ASSERT_TRUE(QFile::copy(replacement, part));
        ASSERT_TRUE(QFile::remove(dm.databasePath()));
        ASSERT_TRUE(QFile::rename(part, dm.databasePath()));
    }

    QVariant cardCount() { return dm.conn.scalar(QStringLiteral("select count(*) from NameCard")); }

    TempDir dir;
    TempDir elsewhere;
    TDM dm{dir.path()};
    QString replacement;
};

TEST_F(DatabaseReplacement, StopsTheReadersSwapsWithConnClosedAndStartsThemAgain) {
    QStringList events;
    const DatabaseReaders::Membership reader([&] { events << QStringLiteral("stop"); },
                                             [&] { events << QStringLiteral("resume"); });
    dm.replaceDatabaseFile([&] {
        events << (dm.conn.isOpen() ? QStringLiteral("swap, conn open") : QStringLiteral("swap"));
        EXPECT_FALSE(dm.cardText.isReading());
        putReplacementInPlace();
    });
    EXPECT_EQ(events,
              QStringList({QStringLiteral("stop"), QStringLiteral("swap"), QStringLiteral("resume")}));
    EXPECT_TRUE(dm.conn.isOpen());
    EXPECT_EQ(cardCount(), 5);
    // The quick search's copy is read anew from the new file.
    expectCopyMatchesEngine(dm);
    EXPECT_EQ(copySearch(dm, QStringLiteral("Name"), QStringLiteral("新")),
              (std::vector<qint64>{10, 11, 12, 13, 14}));
}

TEST_F(DatabaseReplacement, ASwapThatFailsLeavesConnOpenOnTheFileThereAndTheReadersGoingAgain) {
    int resumed = 0;
    const DatabaseReaders::Membership reader([] {}, [&] { ++resumed; });
    EXPECT_THROW(dm.replaceDatabaseFile([] { throw AppError(QStringLiteral("no room")); }), AppError);
    EXPECT_EQ(resumed, 1);
    EXPECT_TRUE(dm.conn.isOpen());
    EXPECT_EQ(cardCount(), 3);
    expectCopyMatchesEngine(dm);
}

// A search and a list's keys being read on connections of their own while the file is replaced
// answer from the file put in place.
TEST_F(DatabaseReplacement, ReadingsUnderWayAnswerFromTheNewFile) {
    dm.cardText.stop(); // the engine answers the search, on a connection of its own
    dm.conn.exec(
        QStringLiteral("with recursive Keys(K) as (select 100 union all select K + 1 from Keys "
                       "where K < 20000) insert into NameCard (ID, Name) select K, '旧新' || K from Keys"));
    CardSearch search(dm.cardText, dm.conn);
    QSignalSpy finished(&search, &CardSearch::finished);
    search.start(QStringLiteral("Name"), QStringLiteral("%新%"));
    SqlDataset list(dm.conn);
    list.setFirstKeys(1);
    list.setSql(QStringLiteral("select * from NameCard order by ID"));
    list.open();
    ASSERT_FALSE(list.allKeysRead());

    dm.replaceDatabaseFile([this] { putReplacementInPlace(); });

    EXPECT_EQ(list.recordCount(), 5);
    list.last();
    EXPECT_EQ(list.fieldByName(QStringLiteral("ID")).asInteger(), 14);
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(finished.last().first().value<CardSearch::Answer>()->keys,
              (std::vector<qint64>{10, 11, 12, 13, 14}));
}

// The conversion at start-up replaces the file before the data module has opened it: nothing is
// opened or read then.
TEST(DatabaseReplacementBeforeStart, LeavesConnClosed) {
    TempDir dir;
    const QString database = dir.makeCardDatabase();
    TDM dm(dir.path());
    bool swapped = false;
    dm.replaceDatabaseFile([&] { swapped = true; });
    EXPECT_TRUE(swapped);
    EXPECT_FALSE(dm.conn.isOpen());
    EXPECT_FALSE(dm.cardText.isReading());
    dm.DataModuleCreate();
    EXPECT_EQ(dm.databasePath(), database);
}

} // namespace
