#include "CardListQueries.h"
#include "SqlDataset.h"
#include "TDM.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace zanvoro;
using zanvoro::test::TempDir;

TEST(CardListQueries, AClassFilterWorksForASubtreeOfAnySize) {
    TempDir dir;
    TDM dm(dir.path());
    dm.DataModuleCreate();
    dm.conn.exec(
        QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 6000)"
                       " insert into NameCard (ID, Name, Class) select i, 'card', i from n"));
    QList<int> keys;
    for (int key = 2; key <= 5001; ++key)
        keys.append(key);
    SqlDataset list(dm.conn);
    CardListQueries::showClasses(list, keys);
    EXPECT_EQ(list.recordCount(), 5000);
    EXPECT_EQ(list.fieldByName(QStringLiteral("ID")).asInteger(), 2);
}
