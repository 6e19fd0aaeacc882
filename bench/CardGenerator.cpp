/*
 * Generates a reproducible card database: createDatabase() makes the empty database, then in one
 * transaction writes a generated class tree, loads the Zip table into regions and inserts cards 1
 * to cards. Every field helper draws from the single m_random, so the number and order of draws
 * per card fix the output, and adding, removing or reordering a draw changes every later card.
 * Most fields pass through sometimes(), which replaces them with null or "无" at per-field rates
 * per thousand.
 */
#include "CardGenerator.h"

#include "AppError.h"
#include "CardDatabase.h"
#include "CardVocabulary.h"
#include "DbConnection.h"
#include "DbError.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace zanvoro::bench {
namespace {

// Rates per thousand: 850 means about 85% of cards get a class when the tree has any.
constexpr int kClassedPerMille = 850; // the others have no class (Class 0)
// About 6% of people get a Latin name, and about 6% of cards a memo.
constexpr int kLatinPerMille = 60;
constexpr int kMemoPerMille = 60;

QString provinceText(const QString& province) {
    // Municipalities take 市, the listed autonomous regions take the suffix held in their Word's
    // second member, and any other province takes 省; for example 广东 gives 广东省.
    static const QStringView municipalities[] = {u"北京", u"天津", u"上海", u"重庆"};
    static const Word autonomous[] = {{u"广西", u"壮族自治区"},
                                      {u"内蒙古", u"自治区"},
                                      {u"新疆", u"维吾尔自治区"},
                                      {u"西藏", u"自治区"},
                                      {u"宁夏", u"回族自治区"}};
    for (QStringView city : municipalities)
        if (province == city)
            return province + QStringLiteral("市");
    for (const Word& region : autonomous)
        if (province == region.text)
            return province + region.latin;
    return province + QStringLiteral("省");
}

QString capitalized(QStringView word) {
    // Upper-cases only the first character: "huaxin" gives "Huaxin"; an empty word gives an empty
    // string.
    return word.left(1).toString().toUpper() + word.mid(1);
}

// Turns a failed insert into DbError, which createDatabase catches to roll back.
void exec(QSqlQuery& query) {
    if (!query.exec())
        throw DbError::fromSql(query.lastError());
}

} // namespace

CardGenerator::CardGenerator(Options options)
    : m_options(options) {}

void CardGenerator::createDatabase(const QString& filePath) {
    // Refuses an existing file rather than adding generated cards to it.
    if (QFileInfo::exists(filePath))
        throw AppError(QStringLiteral("%1 already exists").arg(filePath));
    CardDatabase::create(filePath);
    DbConnection connection(filePath);
    QSqlDatabase db = connection.database();
    // In SQLite a negative cache_size is in KiB, so this asks for a 256 MiB page cache for the
    // bulk insert; its result is not checked.
    QSqlQuery(db).exec(QStringLiteral("pragma cache_size = -262144"));
    // All writes share one transaction: any exception rolls back and is rethrown, so a failed run
    // leaves no partial card set.
    if (!db.transaction())
        throw DbError::fromSql(db.lastError());
    try {
        // The tree is generated before any card, so its draws come first in the random sequence;
        // this order is part of what makes the data repeatable.
        m_classes = ClassTree::generate(m_random, m_options.classes, m_options.bigSubtree);
        m_classes.write(db);
        loadRegions(db);
        writeCards(db);
    } catch (...) {
        db.rollback();
        throw;
    }
    if (!db.commit())
        throw DbError::fromSql(db.lastError());
}

void CardGenerator::loadRegions(QSqlDatabase db) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // Ordering by ID keeps the region list, and so the region each draw picks, the same on every
    // run.
    if (!query.exec(QStringLiteral("select 地区名称, 所属, 邮政编码, 电话区号 from Zip order by ID")))
        throw DbError::fromSql(query.lastError());
    m_regions.clear();
    while (query.next()) {
        const QString district = query.value(0).toString();
        const QString province = provinceText(query.value(1).toString());
        // When the district text equals the province text the address is not doubled: a district
        // 北京市 under province 北京 gives 北京市, not 北京市北京市.
        m_regions.push_back(Region{district == province ? province : province + district,
                                   query.value(2).toString(), query.value(3).toString()});
    }
    // Every card picks a region, so an empty table would leave nothing to pick.
    if (m_regions.empty())
        throw AppError(QStringLiteral("The postal code table is empty"));
}

void CardGenerator::writeCards(QSqlDatabase db) {
    QSqlQuery insert(db);
    if (!insert.prepare(
            QStringLiteral("insert into NameCard (ID, Name, Company, Post, Telephone, Address, Zip, Email, "
                           "Http, Fax, Mobile,"
                           " Class, ClassName, CardMemo) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")))
        throw DbError::fromSql(insert.lastError());
    // ClassName stored for cards with class 0.
    const QString unclassified = QStringLiteral("所有名片");
    for (int id = 1; id <= m_options.cards; ++id) {
        const Person who = person();
        // A Latin-named person gets a Latin company 700 times in a thousand, a Chinese-named one
        // 30 times; company() draws either way.
        const Company firm = company(who.latin ? m_random.permille(700) : m_random.permille(30));
        const Region& region = m_random.pick(m_regions);
        // With an empty tree the permille roll is skipped by the short-circuit, so the draws per
        // card differ from a run with classes.
        const bool classed = !m_classes.isEmpty() && m_random.permille(kClassedPerMille);
        // Class ids run from 1 to m_classes.size(); 0 means unclassified.
        const int classId = classed ? 1 + m_random.below(m_classes.size()) : 0;
        insert.bindValue(0, id);
        insert.bindValue(1, who.name);
        // Each value is built before sometimes() rolls, so its draws happen even when the roll
        // discards it; for Company 10‰ become null and 20‰ "无".
        insert.bindValue(2, sometimes(firm.name, 20, 10));
        insert.bindValue(3, sometimes(post(who.latin), 30, 20));
        insert.bindValue(4, sometimes(telephone(region), 30, 20));
        insert.bindValue(5, sometimes(address(region), 20, 20));
        insert.bindValue(6, sometimes(region.zip, 20, 30));
        insert.bindValue(7, sometimes(mailAddress(who, firm), 40, 30));
        // The web address reuses the company's domain; 250‰ become "无" and 50‰ null.
        insert.bindValue(8, sometimes(QStringLiteral("http://www.") + firm.domain, 250, 50));
        // Fax calls telephone() again, giving a second independent number in the same region.
        insert.bindValue(9, sometimes(telephone(region), 200, 50));
        insert.bindValue(10, sometimes(mobile(), 20, 20));
        insert.bindValue(11, classId);
        insert.bindValue(12, classed ? m_classes.node(classId).name : unclassified);
        // The memo is null unless its 60‰ roll succeeds, so most cards have no memo.
        QVariant memo;
        if (m_random.permille(kMemoPerMille))
            memo = m_random.pick(CardVocabulary::memos()).toString();
        insert.bindValue(13, memo);
        // Each card is inserted on its own; the first failure throws and ends the transaction.
        exec(insert);
    }
}

CardGenerator::Person CardGenerator::person() {
    Person result;
    // A Latin person is first and last name, such as "John Smith", with mail user "john.smith".
    result.latin = m_random.permille(kLatinPerMille);
    if (result.latin) {
        const QStringView first = m_random.pick(CardVocabulary::latinFirstNames());
        const QStringView last = m_random.pick(CardVocabulary::latinLastNames());
        result.name = first + QLatin1Char(' ') + last;
        result.mailUser = (first + QLatin1Char('.') + last).toLower();
        return result;
    }
    // A Chinese name is a surname plus one or two given characters, the mail user their
    // romanisations joined: 王, 伟, 芳 give 王伟芳 and wangweifang.
    const Word& surname = m_random.pickFrontWeighted(CardVocabulary::surnames());
    result.name = surname.text.toString();
    result.mailUser = surname.latin.toString();
    const int given = m_random.permille(650) ? 2 : 1;
    for (int i = 0; i < given; ++i) {
        const Word& character = m_random.pick(CardVocabulary::givenNameCharacters());
        result.name += character.text;
        result.mailUser += character.latin;
    }
    return result;
}

CardGenerator::Company CardGenerator::company(bool latin) {
    // One choice a statement: the order of the choices is fixed, and with it the data.
    const Word& city = m_random.pick(CardVocabulary::companyCities());
    const Word& brand = m_random.pick(CardVocabulary::companyBrands());
    const QStringView webSuffix = m_random.pick(CardVocabulary::webSuffixes());
    Company result;
    // Chinese and Latin names share this domain, such as huaxin plus .com.cn giving huaxin.com.cn.
    result.domain = brand.latin + webSuffix;
    if (latin) {
        const QStringView trade = m_random.pick(CardVocabulary::latinCompanyTrades());
        // For example "Beijing Huaxin Technology Co., Ltd.".
        result.name = city.latin + QLatin1Char(' ') + capitalized(brand.latin) + QLatin1Char(' ') + trade +
                      QStringLiteral(" Co., Ltd.");
    } else {
        const QStringView trade = m_random.pick(CardVocabulary::companyTrades());
        const QStringView suffix = m_random.pick(CardVocabulary::companySuffixes());
        // For example 北京华信科技有限公司.
        result.name = city.text + brand.text + trade + suffix;
    }
    return result;
}

QString CardGenerator::post(bool latin) {
    return (latin ? m_random.pick(CardVocabulary::latinPosts()) : m_random.pick(CardVocabulary::posts()))
        .toString();
}

QString CardGenerator::telephone(const Region& region) {
    const QChar first(u'2' + m_random.below(8)); // local numbers do not start with 0 or 1
    QString number = region.areaCode + QLatin1Char('-') + first;
    // A longer area code takes a shorter local number: a three-character code gets the first digit
    // plus 7, a four-character one the first digit plus 6.
    number += digits(region.areaCode.size() > 3 ? 6 : 7);
    // About 5% of numbers get an extension: 转 followed by 3 or 4 digits.
    if (m_random.permille(50)) {
        const int extension = m_random.between(3, 4);
        number += QStringLiteral("转") + digits(extension);
    }
    return number;
}

QString CardGenerator::mobile() {
    // A mobile number is '1', one of these five digits and 9 random digits: 11 characters in all.
    static constexpr char16_t second[] = {u'3', u'5', u'7', u'8', u'9'};
    QString number = QLatin1Char('1') + QChar(m_random.pick(second));
    number += digits(9);
    return number;
}

QString CardGenerator::address(const Region& region) {
    const QStringView road = m_random.pick(CardVocabulary::roads());
    const int houseNumber = m_random.between(1, 999);
    // Region text, road, house number and 号, such as a road name followed by 12号.
    QString text = region.address + road + QString::number(houseNumber) + QStringLiteral("号");
    if (m_random.permille(400)) {
        const QStringView building = m_random.pick(CardVocabulary::buildings());
        const int floor = m_random.between(1, 30);
        const int room = m_random.between(1, 20);
        // Floor times 100 plus room: floor 12, room 5 gives 1205室.
        text += building + QString::number(floor * 100 + room) + QStringLiteral("室");
    }
    return text;
}

QString CardGenerator::mailAddress(const Person& person, const Company& company) {
    QString user = person.mailUser;
    // Half the users get 2 to 4 digits appended; then half use the company domain and the rest a
    // public mail domain.
    if (m_random.permille(500)) {
        const int count = m_random.between(2, 4);
        user += digits(count);
    }
    if (m_random.permille(500))
        return user + QLatin1Char('@') + company.domain;
    return user + QLatin1Char('@') + m_random.pick(CardVocabulary::mailDomains());
}

QString CardGenerator::digits(int count) {
    // The string starts uninitialised and every character is overwritten below.
    QString text(count, Qt::Uninitialized);
    for (QChar& c : text)
        c = QChar(u'0' + m_random.below(10));
    return text;
}

QVariant CardGenerator::sometimes(const QString& value, int nonePerMille, int nullPerMille) {
    // One roll serves both outcomes, the null band first: with (40, 30), rolls 0 to 29 give null,
    // 30 to 69 "无", the rest the value.
    const int roll = m_random.below(1000);
    if (roll < nullPerMille)
        return QVariant();
    if (roll < nullPerMille + nonePerMille)
        return QStringLiteral("无");
    return value;
}

} // namespace zanvoro::bench
