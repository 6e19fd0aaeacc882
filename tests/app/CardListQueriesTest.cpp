/*
 * Checks the card list's class filter and full listing against real databases: one filled with
 * thousands of generated cards, and one converted at start-up from a database of the Windows
 * program. Each test builds its own data module in its own temporary directory.
 */
#include "CardListQueries.h"
#include "CardDatabase.h"
#include "JetReader.h"
#include "JetTestHelper.h"
#include "SqlDataset.h"
#include "TDM.h"
#include "TempDir.h"
#include "V20JetFile.h"
#include "WindowsDatabaseStartup.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace zanvoro;
using zanvoro::test::TempDir;

TEST(CardListQueries, AClassFilterWorksForASubtreeOfAnySize) {
    TempDir dir;
    TDM dm(dir.path());
    dm.DataModuleCreate();
    // Generates IDs 1 to 6000 with each card's Class equal to its ID, so each class key matches
    // exactly one card.
    dm.conn.exec(
        QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 6000)"
                       " insert into NameCard (ID, Name, Class) select i, 'card', i from n"));
    QList<int> keys;
    // Keys 2 to 5001 give 5000 classes, so exactly cards 2 to 5001 match and the first row is ID
    // 2.
    for (int key = 2; key <= 5001; ++key)
        keys.append(key);
    SqlDataset list(dm.conn);
    CardListQueries::showClasses(list, keys);
    EXPECT_EQ(list.recordCount(), 5000);
    EXPECT_EQ(list.fieldByName(QStringLiteral("ID")).asInteger(), 2);
}

TEST(CardListQueries, ACardDatabaseOfTheWindowsProgramServesLoginListAndClassFilterOnceConverted) {
    TempDir dir;
    const QString database = CardDatabase::locate(dir.path());
    // The sample file is written at the located path, so its directory is made first.
    QDir().mkpath(QFileInfo(database).absolutePath());
    test::useBuiltJetHelper();
    test::V20JetFile::write(database, test::V20JetFile::sample());
    {
        TDM starting(dir.path()); // as the program starts: before its data module opens the file
        ASSERT_TRUE(WindowsDatabaseStartup::run(starting));
    }
    // Resets the helper program to an empty path once the conversion is done.
    JetReader::setHelperProgram(QString());

    TDM dm(dir.path());
    dm.DataModuleCreate();
    EXPECT_EQ(dm.conn.scalar(QStringLiteral("select Passwordchk from UserName")).toString(),
              QStringLiteral("旧密码"));
    SqlDataset list(dm.conn);
    CardListQueries::showAll(list);
    QStringList names;
    for (list.first(); !list.eof(); list.next())
        names << list.fieldByName(QStringLiteral("Name")).asString();
    EXPECT_EQ(names,
              QStringList({QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("Wang Wu")}));
    // Of classes 1 and 2, the converted sample holds one card, in the class asserted below.
    CardListQueries::showClasses(list, {1, 2});
    ASSERT_EQ(list.recordCount(), 1);
    EXPECT_EQ(list.fieldByName(QStringLiteral("ClassName")).asString(), QStringLiteral("北京客户"));
    // New cards are numbered on from the highest carried over.
    EXPECT_EQ(dm.conn.scalar(QStringLiteral("select max(ID) from NameCard")).toInt(), 7);
}
