#include "CardTextTable.h"
#include "CardTextCheck.h"
#include "LikePattern.h"
#include "PinyinPattern.h"
#include "TDM.h"
#include "TempDir.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace zanvoro;
using namespace zanvoro::test;

namespace {

// The cards whose column matches the typed text as the engine's like or as pinyin, each value
// judged on its own.
std::vector<qint64> expectedKeys(TDM& dm, int column, const QString& typed) {
    const LikePattern like(u'%' + typed + u'%');
    const PinyinPattern pinyin(std::u16string_view(reinterpret_cast<const char16_t*>(typed.utf16()),
                                                   static_cast<std::size_t>(typed.size())));
    QSqlQuery query = dm.conn.run(QStringLiteral("select ID, ") + CardTextTable::columns().at(column) +
                                  QStringLiteral(" from NameCard order by ID"));
    std::vector<qint64> keys;
    while (query.next()) {
        if (query.value(1).isNull())
            continue;
        const std::u16string text = LikePattern::foldText(query.value(1).toString());
        if (like.matches(text) || pinyin.matches(text, CardTextTable::holdsNames(column)))
            keys.push_back(query.value(0).toLongLong());
    }
    return keys;
}

std::vector<qint64> foundKeys(TDM& dm, int column, const QString& typed) {
    const LikePattern like(u'%' + typed + u'%');
    const PinyinPattern pinyin(std::u16string_view(reinterpret_cast<const char16_t*>(typed.utf16()),
                                                   static_cast<std::size_t>(typed.size())));
    const std::atomic_bool running{false};
    return dm.cardText.snapshot()->find(column, like, running, 2, &pinyin).value_or(std::vector<qint64>{});
}

// Where names and company names repeat, the copy keeps each distinct text once and a search reads
// it once: every card still gets the answer of its own text, as the engine's like (a card without
// a value apart from one with an empty text) and as pinyin (family names included), also after
// cards were written since the copy was read (a text changed, a card gone, a new card, one no
// longer shared).
TEST(CardTextTable, RepeatedTextsAreReadOnceAndEveryCardTakesItsTextsAnswer) {
    TempDir dir;
    TDM dm{dir.path()};
    dm.DataModuleCreate();
    const QVariant null;
    const QVariant names[] = {QStringLiteral("王晓明"), QStringLiteral("单田芳"), QStringLiteral("尉迟恭"),
                              null};
    const QVariant companies[] = {QStringLiteral("北京王氏有限公司"),
                                  QStringLiteral("有限公司"),
                                  QStringLiteral("Acme Ltd."),
                                  QStringLiteral("上海行长科技"),
                                  null,
                                  QString("")};
    const auto addCard = [&](qint64 id, const QVariant& name, const QVariant& company) {
        dm.conn.exec(QStringLiteral("insert into NameCard (ID, Name, Company) values (:id, :name, :company)"),
                     {{QStringLiteral("id"), id},
                      {QStringLiteral("name"), name},
                      {QStringLiteral("company"), company}});
    };
    for (qint64 id = 1; id <= 120; ++id)
        addCard(id, names[id % std::size(names)], companies[id % std::size(companies)]);
    addCard(200, QStringLiteral("王单"), QStringLiteral("单行道有限公司"));
    dm.conn.exec(QStringLiteral("insert into NameCard (ID) values (201), (202)")); // no name, no company
    waitForCardText(dm);   // the writes' news delivered
    dm.cardText.rebuild(); // every card in the copy as read, none laid over it
    waitForCardText(dm);
    ASSERT_EQ(dm.cardText.snapshot()->changedCount(), 0u);
    const CardTextTable& table = dm.cardText.snapshot()->table();
    for (int column = 0; column < CardTextTable::columns().size(); ++column)
        ASSERT_GT(table.repeatedTextCount(column), 0) << CardTextTable::columns().at(column).toStdString();

    const QString typed[] = {QStringLiteral("wxm"),       QStringLiteral("shan"), QStringLiteral("dan"),
                             QStringLiteral("yuchi"),     QStringLiteral("ytf"),  QStringLiteral("bjws"),
                             QStringLiteral("yxgs"),      QStringLiteral("acme"), QStringLiteral("shhzkj"),
                             QStringLiteral("xingzhang"), QStringLiteral("dao"),  QStringLiteral("zzz")};
    const auto expectAll = [&] {
        for (int column = 0; column < CardTextTable::columns().size(); ++column)
            for (const QString& text : typed) {
                const std::vector<qint64> expected = expectedKeys(dm, column, text);
                EXPECT_EQ(foundKeys(dm, column, text), expected)
                    << CardTextTable::columns().at(column).toStdString() << " " << text.toStdString();
            }
        expectCopyMatchesEngine(dm);
    };
    expectAll();
    EXPECT_EQ(foundKeys(dm, 1, QStringLiteral("yxgs")).size(), 41u);

    dm.conn.exec(QStringLiteral("update NameCard set Company = '有限公司', Name = '王' where ID = 7"));
    dm.conn.exec(QStringLiteral("update NameCard set Company = '重庆' where ID = 8"));
    dm.conn.exec(QStringLiteral("delete from NameCard where ID in (9, 200)"));
    addCard(300, QStringLiteral("单单"), QStringLiteral("有限公司"));
    waitForCardText(dm);
    ASSERT_GT(dm.cardText.snapshot()->changedCount(), 0u);
    expectAll();
}

} // namespace
