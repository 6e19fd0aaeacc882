/*
 * Builds one random business card: the lines to print and, in expected, the record a reader should
 * get from them. One generator seeded with seed drives every choice in a fixed order, and every
 * draw is made whatever the language or layout. So one seed gives the same person, company and
 * numbers in each language. Regions come from the postal table in the resources, with one fixed
 * region when that table yields none. English gives Latin fields and labels, Both keeps the
 * Chinese fields and adds an English block, and Vertical drops fax, mail, web and QR code.
 */
#include "TestCardContent.h"

#include "CardVocabulary.h"
#include "Random.h"

#include <QFile>
#include <QTextStream>
#include <vector>

namespace zanvoro::cardscan {
namespace {

using bench::Word;

struct Region {
    QString name, province, zip, areaCode;
};

// The postal code table the program carries: every region with its postal and area code.
const std::vector<Region>& regions() {
    // Read once, on first use; an unreadable resource leaves the list empty, and make then falls
    // back to its fixed region.
    static const std::vector<Region> all = [] {
        std::vector<Region> rows;
        QFile file(QStringLiteral(":/zip.csv"));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return rows;
        QTextStream in(&file);
        in.setEncoding(QStringConverter::Utf8);
        // The first line is a header and is skipped.
        in.readLine();
        while (!in.atEnd()) {
            const QStringList cells = in.readLine().split(QLatin1Char(','));
            // A row is kept only with exactly four cells, a name ending in 市 and an area code of
            // at least three characters. The split is a plain comma split, so a cell holding a
            // comma gives more cells and drops the row.
            if (cells.size() == 4 && cells[0].endsWith(QStringLiteral("市")) && cells[3].size() >= 3)
                rows.push_back({cells[0], cells[1], cells[2], cells[3]});
        }
        return rows;
    }();
    return all;
}

const QStringView kLatinRoads[] = {u"Zhongshan Road", u"Renmin Road",  u"Jiefang Road", u"Wensan Road",
                                   u"Xueyuan Road",   u"Jianshe Road", u"Huaihai Road", u"Changjiang Road"};
// Six Latin posts against eight Chinese ones, so Latin posts are taken modulo six: post 7 prints
// kLatinPosts[1].
const QStringView kLatinPosts[] = {u"General Manager", u"Sales Manager",   u"Technical Director",
                                   u"Project Manager", u"Senior Engineer", u"Marketing Director"};
const QStringView kPosts[] = {u"总经理",     u"销售经理", u"技术总监",   u"项目经理",
                              u"高级工程师", u"市场总监", u"办公室主任", u"副总经理"};

QString digits(bench::Random& random, int count) {
    QString text;
    for (int i = 0; i < count; ++i)
        text.append(QChar(u'0' + random.below(10)));
    return text;
}

QString capitalised(QStringView text) {
    // Only the first character is upper-cased, so an empty text stays empty and "xiaoming" becomes
    // "Xiaoming".
    return text.left(1).toString().toUpper() + text.mid(1);
}

} // namespace

TestCardContent TestCardContent::make(std::uint32_t seed, CardLanguage language, CardLayout layout,
                                      bool qrCode) {
    namespace words = bench::CardVocabulary;
    bench::Random random(seed);
    TestCardContent card;
    card.language = language;
    card.layout = layout;
    card.qrCode = qrCode;
    // Both counts as Chinese here; only English switches the fields to Latin.
    const bool chinese = language != CardLanguage::English;

    // The person: a Chinese name and its pinyin.
    const Word& surname = random.pickFrontWeighted(words::surnames());
    QString nameText = surname.text.toString();
    QString givenLatin;
    const int given = random.permille(700) ? 2 : 1;
    for (int i = 0; i < given; ++i) {
        const Word& character = random.pick(words::givenNameCharacters());
        nameText += character.text;
        givenLatin += character.latin;
    }
    // Given name first, then surname; several given characters run together as one word, such as
    // "Xiaoming Wang".
    const QString latinName = capitalised(givenLatin) + QLatin1Char(' ') + capitalised(surname.latin);
    // The mail user is the surname's Latin text, the first letter of the given name and then a
    // digit string whose length comes from between(0, 3).
    const QString mailUser = surname.latin + givenLatin.left(1) + digits(random, random.between(0, 3));

    const Word& city = random.pick(words::companyCities());
    const Word& brand = random.pick(words::companyBrands());
    const QStringView trade = random.pick(words::companyTrades());
    const QStringView latinTrade = random.pick(words::latinCompanyTrades());
    const QStringView suffix = random.pick(words::companySuffixes());
    const QString domain = brand.latin + random.pick(words::webSuffixes());
    // The post is drawn over the eight Chinese posts even for English cards, so the draws that
    // follow do not shift with the language.
    const int post = random.below(static_cast<int>(std::size(kPosts)));

    const std::vector<Region>& all = regions();
    // The conditional yields a copy of either region, which the reference keeps alive to the end
    // of make.
    const Region& region = all.empty()
                               ? Region{QStringLiteral("杭州市"), QStringLiteral("浙江"),
                                        QStringLiteral("310000"), QStringLiteral("0571")}
                               : all[static_cast<std::size_t>(random.below(static_cast<int>(all.size())))];
    const int house = random.between(1, 999);
    const QStringView road = random.pick(words::roads());
    const QStringView latinRoad = random.pick(kLatinRoads);
    // The floor times a hundred plus a unit number: floor 12, unit 5 gives room 1205.
    const int room = random.between(1, 28) * 100 + random.between(1, 20);
    const bool withRoom = random.permille(400);

    // A leading digit built from u'2', then 6 more digits after an area code longer than three
    // characters, else 7: after "0571" the number has 7 digits in all, after "010" it has 8.
    const QString local = QChar(u'2' + random.below(8)) + digits(random, region.areaCode.size() > 3 ? 6 : 7);
    const QString faxLocal =
        QChar(u'2' + random.below(8)) + digits(random, region.areaCode.size() > 3 ? 6 : 7);
    // Eleven digits: 1, then one of 3, 5, 7, 8 or 9, then nine more.
    const QString mobile = QStringLiteral("1") + QChar(u"35789"[random.below(5)]) + digits(random, 9);
    // The one printing style shared by the landline, the fax and the mobile.
    const int numberForm = random.below(3);
    const bool withFax = random.permille(600);
    const bool withWeb = random.permille(700);

    CardRecord& expected = card.expected;
    expected.name = chinese ? nameText : latinName;
    expected.post = chinese ? kPosts[post].toString() : kLatinPosts[post % std::size(kLatinPosts)].toString();
    expected.company = chinese ? QString(city.text + brand.text + trade + suffix)
                               : QString(city.latin + QLatin1Char(' ') + capitalised(brand.latin) +
                                         QLatin1Char(' ') + latinTrade + QStringLiteral(" Co., Ltd."));
    // For example, house 12 with room 1205 ends in 12号1205室.
    const QString chineseAddress = region.name + road + QString::number(house) + QStringLiteral("号") +
                                   (withRoom ? QString::number(room) + QStringLiteral("室") : QString());
    const QString latinCity = city.latin.toString();
    const QString englishAddress =
        (withRoom ? QStringLiteral("Room ") + QString::number(room) + QStringLiteral(", ") : QString()) +
        QStringLiteral("No. ") + QString::number(house) + QLatin1Char(' ') + latinRoad +
        QStringLiteral(", ") + capitalised(latinCity) + QStringLiteral(", China");
    expected.address = chinese ? chineseAddress : englishAddress;
    expected.zip = region.zip;
    expected.telephone = region.areaCode + QLatin1Char('-') + local;
    expected.mobile = mobile;
    expected.fax = withFax ? region.areaCode + QLatin1Char('-') + faxLocal : QString();
    expected.email = mailUser + QLatin1Char('@') + domain;
    expected.http = withWeb ? QStringLiteral("www.") + domain : QString();

    // Only the expected record loses these fields; faxLine, emailLine and webLine below are still
    // built.
    if (layout == CardLayout::Vertical) {
        // A card set top to bottom carries the Chinese fields and its numbers only.
        expected.fax.clear();
        expected.email.clear();
        expected.http.clear();
        card.qrCode = false;
    }
    card.name = expected.name;
    card.post = expected.post;
    card.company = expected.company;
    card.address = expected.address;
    const QString area = region.areaCode;
    auto landline = [&](const QString& number) -> QString {
        switch (numberForm) {
        case 1:
            return QLatin1Char('(') + area + QStringLiteral(") ") + number;
        case 2:
            // The +86 form drops the area code's first character: 0571 prints as +86 571.
            return QStringLiteral("+86 ") + area.mid(1) + QLatin1Char(' ') + number;
        default:
            return area + QLatin1Char('-') + number;
        }
    };
    // Style 1 prints the mobile as 3-4-4 digits, so 13812345678 becomes "138 1234 5678"; expected
    // keeps it unbroken.
    const QString mobilePrinted = numberForm == 1 ? mobile.left(3) + QLatin1Char(' ') + mobile.mid(3, 4) +
                                                        QLatin1Char(' ') + mobile.mid(7)
                                                  : mobile;
    const bool latinLabels = language == CardLanguage::English;
    const bool bothLabels = language == CardLanguage::Both;
    // English gives "Tel: ", Both gives "电话 Tel: ", and Chinese gives "电话：" with a full-width
    // colon.
    auto label = [&](const char16_t* zh, const char16_t* en) -> QString {
        if (latinLabels)
            return QString::fromUtf16(en) + QStringLiteral(": ");
        if (bothLabels)
            return QString::fromUtf16(zh) + QLatin1Char(' ') + QString::fromUtf16(en) + QStringLiteral(": ");
        return QString::fromUtf16(zh) + QStringLiteral("：");
    };
    card.telephoneLine = label(u"电话", u"Tel") + landline(local);
    card.mobileLine = label(u"手机", u"Mobile") + mobilePrinted;
    card.faxLine = withFax ? label(u"传真", u"Fax") + landline(faxLocal) : QString();
    card.emailLine = label(u"邮箱", u"E-mail") + expected.email;
    card.webLine = withWeb ? label(u"网址", u"Web") + expected.http : QString();
    card.zipLine = label(u"邮编", u"P.C.") + expected.zip;
    if (language == CardLanguage::Both) {
        card.englishBlock = QStringList{latinName, kLatinPosts[post % std::size(kLatinPosts)].toString(),
                                        QString(city.latin + QLatin1Char(' ') + capitalised(brand.latin) +
                                                QLatin1Char(' ') + latinTrade + QStringLiteral(" Co., Ltd.")),
                                        englishAddress};
        // The English block's lines are joined with CRLF as the expected memo.
        expected.cardMemo = card.englishBlock.join(QStringLiteral("\r\n"));
    }
    return card;
}

} // namespace zanvoro::cardscan
