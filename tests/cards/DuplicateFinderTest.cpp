// Groups of cards that are probably one person, found in a real card database.
#include "DuplicateFinder.h"
#include "CardDatabaseFixture.h"

#include <gtest/gtest.h>
#include <thread>

using namespace zanvoro;
using namespace zanvoro::test;

namespace {

// Every field defaults to "无", the value a card holds for a field it does not have. A case
// therefore names only the fields it compares.
struct Card {
    const char* name = "无";
    const char* company = "无";
    const char* telephone = "无";
    const char* email = "无";
    const char* fax = "无";
    const char* mobile = "无";
};

// Writes one NameCard row through a parameterised statement. Post, Address, Zip, Http and CardMemo
// are fixed to "无", and every card goes into class 0, so two inserted cards differ only in the
// fields of Card. Each field is read as UTF-8, which keeps the Chinese and full-width literals
// whole.
void insert(Database& db, qint64 id, const Card& card) {
    db.connection.exec(
        QStringLiteral("insert into NameCard (ID, Name, Company, Post, Telephone, Address, Zip, Email, Http, "
                       "Fax, Mobile, Class, ClassName, CardMemo) values (:ID, :Name, :Company, '无', "
                       ":Telephone, '无', '无', :Email, '无', :Fax, :Mobile, 0, '所有名片', '无')"),
        {{QStringLiteral("ID"), id},
         {QStringLiteral("Name"), QString::fromUtf8(card.name)},
         {QStringLiteral("Company"), QString::fromUtf8(card.company)},
         {QStringLiteral("Telephone"), QString::fromUtf8(card.telephone)},
         {QStringLiteral("Email"), QString::fromUtf8(card.email)},
         {QStringLiteral("Fax"), QString::fromUtf8(card.fax)},
         {QStringLiteral("Mobile"), QString::fromUtf8(card.mobile)}});
}

// Cards that belong to no group: each its own name, number and company.
void insertStrangers(Database& db, qint64 from, qint64 to) {
    // The recursive common table expression counts i from :From up to and including :To and
    // inserts one row for each i. For 4 to 9999 that is 9996 cards. Because every name, company,
    // number and e-mail carries its own i, no two of these cards share a name or a contact.
    db.connection.exec(
        QStringLiteral(
            "with recursive n(i) as (select :From union all select i + 1 from n where i < :To) "
            "insert into NameCard (ID, Name, Company, Telephone, Email, Fax, Mobile, Class, "
            "ClassName) select i, '路人' || i, '公司' || i, '010-' || i, i || '@example.com', '无', "
            "'139' || i, 0, '所有名片' from n"),
        {{QStringLiteral("From"), from}, {QStringLiteral("To"), to}});
}

using Reason = DuplicateReason;

} // namespace

// Each case stores its two cards as 4 and 9 and expects either one group {4, 9} with the given
// reason or no group at all. Numbers must meet despite +86 or 0086, full-width digits, separators
// and the trunk 0, and a fax matches a telephone. A name that differs only in blanks or letter
// case gives the weaker ContactUnderSimilarName, and only through a mobile or an e-mail. The same
// office number or company is not enough for such a name.
TEST(DuplicateFinder, PairsOfCardsThatAreAndAreNotOnePerson) {
    struct Case {
        const char* what;
        Card first;
        Card second;
        std::optional<Reason> reason;
    };
    const Case cases[] = {
        {"a mobile with +86",
         {.name = "张三", .mobile = "13800138000"},
         {.name = "张三", .mobile = "+86 138-0013-8000"},
         Reason::NameAndContact},
        {"a mobile with 0086",
         {.name = "张三", .mobile = "0086 13800138000"},
         {.name = "张三", .mobile = "13800138000"},
         Reason::NameAndContact},
        {"a full-width mobile",
         {.name = "张三", .mobile = "１３８００１３８０００"},
         {.name = "张三", .mobile = "13800138000"},
         Reason::NameAndContact},
        {"an office number with and without its trunk 0",
         {.name = "张三", .telephone = "010-62345678"},
         {.name = "张三", .telephone = "+86 10 6234 5678"},
         Reason::NameAndContact},
        {"one card's fax the other's telephone",
         {.name = "张三", .fax = "021-5555 1234"},
         {.name = "张三", .telephone = "02155551234"},
         Reason::NameAndContact},
        {"an e-mail in other letter case",
         {.name = "张三", .email = "Zhang@Example.com"},
         {.name = "张三", .email = "zhang@example.COM"},
         Reason::NameAndContact},
        {"a full-width name",
         {.name = "Ｊｏｈｎ", .telephone = "62345678"},
         {.name = "John", .telephone = "62345678"},
         Reason::NameAndContact},
        {"a name with a blank, the same mobile",
         {.name = "张 三", .mobile = "13800138000"},
         {.name = "张三", .mobile = "13800138000"},
         Reason::ContactUnderSimilarName},
        {"a name in other letter case, the same e-mail",
         {.name = "JOHN SMITH", .email = "js@example.com"},
         {.name = "John　Smith", .email = "JS@example.com"},
         Reason::ContactUnderSimilarName},
        {"the same company",
         {.name = "李四", .company = "星辰科技"},
         {.name = "李四", .company = "星辰科技"},
         Reason::NameAndCompany},
        {"a full-width company",
         {.name = "李四", .company = "ＡＢＣ公司"},
         {.name = "李四", .company = "ABC公司"},
         Reason::NameAndCompany},
        {"a name with a blank, the same office number",
         {.name = "张 三", .telephone = "62345678"},
         {.name = "张三", .telephone = "62345678"},
         std::nullopt},
        {"a name with a blank, the same company",
         {.name = "张 三", .company = "星辰科技"},
         {.name = "张三", .company = "星辰科技"},
         std::nullopt},
        {"another name, the same mobile",
         {.name = "张三", .mobile = "13800138000"},
         {.name = "李四", .mobile = "13800138000"},
         std::nullopt},
        {"mobiles one digit apart",
         {.name = "张三", .mobile = "13800138000"},
         {.name = "张三", .mobile = "13800138001"},
         std::nullopt},
        {"无 against a mobile", {.name = "张三", .mobile = "13800138000"}, {.name = "张三"}, std::nullopt},
        {"无 everywhere", {.name = "张三"}, {.name = "张三"}, std::nullopt},
        {"empty against empty",
         {.name = "张三", .company = "", .mobile = ""},
         {.name = "张三", .company = "", .mobile = ""},
         std::nullopt},
        {"no name, the same mobile",
         {.name = "无", .mobile = "13800138000"},
         {.name = "无", .mobile = "13800138000"},
         std::nullopt},
    };
    for (const Case& c : cases) {
        // Each case builds its own Database and reuses the ids 4 and 9, so the expected group is
        // always {4, 9}.
        Database db("db");
        insert(db, 4, c.first);
        insert(db, 9, c.second);
        // With no reason, the finder must return an empty list rather than a group of one card.
        const QList<DuplicateGroup> expected =
            c.reason ? QList<DuplicateGroup>{{*c.reason, {4, 9}}} : QList<DuplicateGroup>{};
        EXPECT_EQ(DuplicateFinder::find(db.connection), expected) << c.what;
    }
}

// The cards are inserted out of id order. The expected list still orders groups by reason,
// strongest first, then by lowest card, with the ids ascending inside each group. A card may sit
// in groups of two reasons, as 3 and 8 do.
TEST(DuplicateFinder, AGroupIsEveryCardLinkedByOneReasonStrongestFirst) {
    Database db("db");
    // 2, 5 and 7: a chain of one person (the mobile links 2 and 5, the e-mail 5 and 7).
    insert(db, 2, {.name = "王五", .email = "wang@example.com", .mobile = "13900000001"});
    // Card 5 has no e-mail and card 7 no mobile. They are joined only through card 2, so a group
    // follows links from card to card.
    insert(db, 5, {.name = "王五", .mobile = "13900000001"});
    insert(db, 7, {.name = "王五", .email = "WANG@example.com"});
    // 3 and 8 share a number and a company: one group, of the stronger reason.
    insert(db, 3, {.name = "赵六", .company = "星辰科技", .mobile = "13700000002"});
    insert(db, 8, {.name = "赵六", .company = "星辰科技", .mobile = "13700000002"});
    // 10 is 3's mobile under a name with a blank: the weaker group adds it to 3 and 8.
    insert(db, 10, {.name = "赵 六", .mobile = "13700000002"});
    // 1 and 4 share only their company.
    insert(db, 1, {.name = "孙七", .company = "海风贸易"});
    insert(db, 4, {.name = "孙七", .company = "海风贸易"});
    // Card 6 has the company of cards 1 and 4 but another name, so NameAndCompany leaves it out.
    insert(db, 6, {.name = "孙八", .company = "海风贸易"});

    const QList<DuplicateGroup> expected{
        {Reason::NameAndContact, {2, 5, 7}},
        {Reason::NameAndContact, {3, 8}},
        {Reason::ContactUnderSimilarName, {3, 8, 10}},
        {Reason::NameAndCompany, {1, 4}},
    };
    EXPECT_EQ(DuplicateFinder::find(db.connection), expected);
}

// Cards 3 and 10000 have 9996 strangers between them, so if the finder works in blocks they fall
// into different blocks. They must still be paired despite the +86 prefix.
TEST(DuplicateFinder, CardsInDifferentBlocksAreFoundWithProgressAndCanBeCancelled) {
    Database db("db");
    insert(db, 3, {.name = "张三", .mobile = "13800138000"});
    insertStrangers(db, 4, 9999);
    insert(db, 10000, {.name = "张三", .mobile = "+8613800138000"});

    QList<std::pair<qint64, qint64>> reported;
    const QList<DuplicateGroup> groups = DuplicateFinder::find(db.connection, [&](qint64 done, qint64 total) {
        reported.append({done, total});
    });
    EXPECT_EQ(groups, (QList<DuplicateGroup>{{Reason::NameAndContact, {3, 10000}}}));
    ASSERT_GT(reported.size(), 1);
    // The total counts card 3, the 9996 strangers and card 10000, which is 9998. The last report
    // must show all of them done.
    EXPECT_EQ(reported.last(), std::make_pair(qint64(9998), qint64(9998)));
    for (qsizetype i = 1; i < reported.size(); ++i)
        EXPECT_GT(reported[i].first, reported[i - 1].first);

    // The callback sets the flag on the first report. The finder must then stop before a second
    // report and return no groups, not the groups found so far.
    std::atomic_bool cancel = false;
    int blocks = 0;
    EXPECT_TRUE(DuplicateFinder::find(
                    db.connection, [&](qint64, qint64) { cancel = ++blocks == 1; }, &cancel)
                    .isEmpty());
    EXPECT_EQ(blocks, 1);
}

// The finder gets a DbConnection opened on the worker thread on the same file, not the main
// thread's db.connection.
TEST(DuplicateFinder, RunsOnAThreadOfItsOwnWithItsOwnConnection) {
    Database db("db");
    insert(db, 1, {.name = "张三", .email = "zhang@example.com"});
    insert(db, 2, {.name = "张三", .email = "ZHANG@example.com"});
    QList<DuplicateGroup> groups;
    std::thread worker([&] {
        DbConnection own(db.path());
        groups = DuplicateFinder::find(own);
    });
    // The join must come before the check, because groups is written by the worker with no other
    // synchronisation.
    worker.join();
    EXPECT_EQ(groups, (QList<DuplicateGroup>{{Reason::NameAndContact, {1, 2}}}));
}
