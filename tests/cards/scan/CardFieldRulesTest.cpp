/*
 * Checks that CardFieldRules::fill turns text-engine lines into a CardRecord. Each line has a
 * height, a confidence and a reading direction. A parameterised table pairs lists of lines with a
 * complete expected record, so a field filled beyond the listed ones breaks the equality just as a
 * missing one does. The remaining tests pass a Checks object to fill. One supplies its own
 * area-code predicate. The others use postalTableChecks, which adds a missing area code from the
 * address's city, mends a misread place name that the card's numbers identify, and refuses area
 * codes no place has.
 */
#include "CardFieldRules.h"
#include "ScanPrinters.h"

#include <gtest/gtest.h>

namespace zanvoro {
namespace {

// A line as the text engine gives it; the size is the height of its characters.
TextLine line(const char* text, int size = 30, float confidence = 100) {
    // Defaults are height 30 and confidence 100. Lines given without a size are therefore smaller
    // than the name lines, which the table sets around 60 to 72, and the cases depend on that
    // height difference to pick out the name.
    TextLine result;
    result.text = QString::fromUtf8(text);
    result.size = size;
    result.confidence = confidence;
    return result;
}

// A line read top to bottom.
TextLine column(const char* text) {
    // This is the same line with vertical set. The address cases show that direction changes how a
    // trailing 5 after a number is read.
    TextLine result = line(text);
    result.vertical = true;
    return result;
}

// what is printed when a case fails. expected is compared whole, so every field not named in it
// must stay empty.
struct Case {
    const char* what;
    QList<TextLine> lines;
    CardRecord expected;
};

// Each pair is a pointer to a QString member of CardRecord and its UTF-8 text. All other fields
// stay default-constructed, so fields({{&R::zip, "310012"}}) is a record whose only non-empty
// field is zip.
CardRecord fields(std::initializer_list<std::pair<QString CardRecord::*, const char*>> values) {
    CardRecord card;
    for (const auto& [field, value] : values)
        card.*field = QString::fromUtf8(value);
    return card;
}

class CardFieldRulesTable : public ::testing::TestWithParam<Case> {};

TEST_P(CardFieldRulesTable, FillsTheFieldsItsLinesShow) {
    const Case& c = GetParam();
    // Equality of the whole record decides each case, so a wrong field and an extra filled field
    // both fail.
    EXPECT_EQ(CardFieldRules::fill(c.lines), c.expected) << c.what;
}

using R = CardRecord;

// Among the normalisations the table expects: telephone numbers become area code, hyphen, number,
// so "(010) 62345678" and "+86 10 62345679" become "010-62345678" and "010-62345679".
// "+863574038113" gains a leading 0 as "0357-4038113". Mobile spaces are removed, and full-width
// digits and colons become ASCII. English lines of a bilingual card go to cardMemo joined by CR
// LF. A label alone on a line applies to the next line. A number shaped like a mobile goes to
// mobile even under a telephone label. Low-confidence Latin fragments are dropped.
INSTANTIATE_TEST_SUITE_P(
    Lines, CardFieldRulesTable,
    ::testing::Values(
        Case{"Chinese labels; the name is the short line set largest",
             {line("杭州新达科技有限公司", 40), line("王小明", 70), line("总经理", 34),
              line("电话：0571-8812345"), line("手机：13812345678"), line("传真：0571-8812346"),
              line("邮箱：wangxm@xinda.com"), line("网址：www.xinda.com"),
              line("地址：杭州市文三路88号1203室"), line("邮编：310012")},
             fields({{&R::name, "王小明"},
                     {&R::company, "杭州新达科技有限公司"},
                     {&R::post, "总经理"},
                     {&R::telephone, "0571-8812345"},
                     {&R::mobile, "13812345678"},
                     {&R::fax, "0571-8812346"},
                     {&R::email, "wangxm@xinda.com"},
                     {&R::http, "www.xinda.com"},
                     {&R::address, "杭州市文三路88号1203室"},
                     {&R::zip, "310012"}})},
        Case{"English labels of one letter and number forms with brackets, +86 and spaces",
             {line("Beijing Huaxin Trading Co., Ltd.", 38), line("Li Na", 64), line("Sales Manager", 34),
              line("T: (010) 62345678"), line("M: 139 1234 5678"), line("F: +86 10 62345679"),
              line("E: lina@huaxin.cn"), line("W: www.huaxin.cn"), line("P.C.: 100080")},
             fields({{&R::name, "Li Na"},
                     {&R::company, "Beijing Huaxin Trading Co., Ltd."},
                     {&R::post, "Sales Manager"},
                     {&R::telephone, "010-62345678"},
                     {&R::mobile, "13912345678"},
                     {&R::fax, "010-62345679"},
                     {&R::email, "lina@huaxin.cn"},
                     {&R::http, "www.huaxin.cn"},
                     {&R::zip, "100080"}})},
        Case{"two labelled values on one line, the name and title on one line",
             {line("张伟 技术总监", 60), line("深圳市海川电子集团", 40),
              line("电话：0755-23456789    手机：15812345678"),
              line("邮箱：zw@haichuan.com    网址：www.haichuan.com")},
             fields({{&R::name, "张伟"},
                     {&R::company, "深圳市海川电子集团"},
                     {&R::post, "技术总监"},
                     {&R::telephone, "0755-23456789"},
                     {&R::mobile, "15812345678"},
                     {&R::email, "zw@haichuan.com"},
                     {&R::http, "www.haichuan.com"}})},
        Case{"values without labels are known by their shapes",
             {line("陈静", 66), line("13712345678"), line("020-87654321转802"), line("chenj@163.com"),
              line("广州市天河路100号"), line("510620")},
             fields({{&R::name, "陈静"},
                     {&R::mobile, "13712345678"},
                     {&R::telephone, "020-87654321转802"},
                     {&R::email, "chenj@163.com"},
                     {&R::address, "广州市天河路100号"},
                     {&R::zip, "510620"}})},
        Case{"both languages: the Chinese fills the fields, the English goes to the remark",
             {line("刘洋", 70), line("项目经理", 34), line("成都蓝天软件研究院", 40),
              line("电话 Tel: 028-61234567"), line("地址 Add: 成都市人民路5号"), line("Yang Liu", 60),
              line("Project Manager", 34), line("Chengdu Lantian Software Institute", 34),
              line("No. 5 Renmin Road, Chengdu, China", 28)},
             fields({{&R::name, "刘洋"},
                     {&R::company, "成都蓝天软件研究院"},
                     {&R::post, "项目经理"},
                     {&R::telephone, "028-61234567"},
                     {&R::address, "成都市人民路5号"},
                     {&R::cardMemo, "Yang Liu\r\nProject Manager\r\nChengdu Lantian Software Institute\r\n"
                                    "No. 5 Renmin Road, Chengdu, China"}})},
        Case{"an address with its postal code on one line; a mobile under the telephone label",
             {line("赵敏", 64), line("北京大学", 40), line("电话：18612345678"),
              line("北京市海淀区颐和园路5号 100871")},
             fields({{&R::name, "赵敏"},
                     {&R::company, "北京大学"},
                     {&R::mobile, "18612345678"},
                     {&R::address, "北京市海淀区颐和园路5号"},
                     {&R::zip, "100871"}})},
        Case{"full-width digits and colons, spaces between Chinese characters",
             {line("周 杰", 64), line("手 机：１３６１２３４５６７８"), line("邮 编：２０００３０")},
             fields({{&R::name, "周杰"}, {&R::mobile, "13612345678"}, {&R::zip, "200030"}})},
        Case{"an English name and title on one line",
             {line("Hanzhi Xu General Manager", 60), line("Tel: 010-62345678")},
             fields(
                 {{&R::name, "Hanzhi Xu"}, {&R::post, "General Manager"}, {&R::telephone, "010-62345678"}})},
        Case{"an English address that runs on into the next line",
             {line("Jia Zheng", 64), line("Add: Room 2606, No. 524 Changjiang"), line("Road, Zhuhai, China")},
             fields({{&R::name, "Jia Zheng"},
                     {&R::address, "Room 2606, No. 524 Changjiang Road, Zhuhai, China"}})},
        Case{"a Chinese address that runs on into the next line",
             {line("郑佳", 64), line("地址：珠海市长江路"), line("524号2606室")},
             fields({{&R::name, "郑佳"}, {&R::address, "珠海市长江路524号2606室"}})},
        Case{"a label read apart from its value labels the next line",
             {line("孙丽", 64), line("传真："), line("0571-8812346"), line("邮编:"), line("310012")},
             fields({{&R::name, "孙丽"}, {&R::fax, "0571-8812346"}, {&R::zip, "310012"}})},
        Case{"marks read at a line's ends from a rule or a speck",
             {line("崔琦丽，", 72), line("| 总经理 |", 33), line("。电话：0577-2151068")},
             fields({{&R::name, "崔琦丽"}, {&R::post, "总经理"}, {&R::telephone, "0577-2151068"}})},
        Case{"a Chinese label misread as Latin letters before its English one goes nowhere",
             {line("宋兰", 70), line("Hl Mobile: 155 5473 0313"), line("Lan Song", 60)},
             fields({{&R::name, "宋兰"}, {&R::mobile, "15554730313"}, {&R::cardMemo, "Lan Song"}})},
        Case{"a web address after an e-mail address on one line, its label misread",
             {line("王诗", 60), line("邮箱: wangs@huitong.com.cn PLE: www.huitong.com.cn")},
             fields({{&R::name, "王诗"},
                     {&R::email, "wangs@huitong.com.cn"},
                     {&R::http, "www.huitong.com.cn"}})},
        Case{"a web address with a space after a dot",
             {line("Yu Lu", 56), line("Web: www. hongyun.cn")},
             fields({{&R::name, "Yu Lu"}, {&R::http, "www.hongyun.cn"}})},
        Case{"an e-mail address in small letters whose 0 and l the engine read as capitals O and I",
             {line("吕琦", 64), line("邮箱：IvqO@xingchen.net")},
             fields({{&R::name, "吕琦"}, {&R::email, "lvq0@xingchen.net"}})},
        Case{"an e-mail address in small letters read with a capital first and the @'s tail as a Q",
             {line("彭浩", 64), line("邮箱：Pengh6Q@yongsheng.cn")},
             fields({{&R::name, "彭浩"}, {&R::email, "pengh6@yongsheng.cn"}})},
        Case{"an e-mail address in small letters whose 5 beside a digit the engine read as an S",
             {line("Hong Li", 60), line("E-mail: lihS8@dingxin.net")},
             fields({{&R::name, "Hong Li"}, {&R::email, "lih58@dingxin.net"}})},
        Case{"an e-mail address with capitals of its own is kept as printed, an S beside a digit too",
             {line("Sam Lee", 60), line("E-mail: SamLee.S8@Acme.com")},
             fields({{&R::name, "Sam Lee"}, {&R::email, "SamLee.S8@Acme.com"}})},
        Case{"an e-mail address with capitals of its own is kept as printed",
             {line("Brian O'Neil", 60), line("E-mail: Brian.ONeil@Acme.com")},
             fields({{&R::name, "Brian O'Neil"}, {&R::email, "Brian.ONeil@Acme.com"}})},
        Case{"pinyin of the card's Chinese read with g for q and v for y; English words kept",
             {line("赵欣", 70), line("重庆金桥科技有限公司", 40), line("地址：重庆市学院路8号"),
              line("邮箱: zhaox@jingiao.com.cn"), line("网址: www.jingiao.cn"), line("Xin Zhao", 60),
              line("Vice President, Managing Director", 34),
              line("No. 8 Xuevuan Road, Chongging, China", 28)},
             fields({{&R::name, "赵欣"},
                     {&R::company, "重庆金桥科技有限公司"},
                     {&R::address, "重庆市学院路8号"},
                     {&R::email, "zhaox@jinqiao.com.cn"},
                     {&R::http, "www.jinqiao.cn"},
                     {&R::cardMemo, "Xin Zhao\r\nVice President, Managing Director\r\n"
                                    "No. 8 Xueyuan Road, Chongqing, China"}})},
        Case{"an English address broken after a comma",
             {line("Jun Wang", 64), line("Add: No. 742 Wensan Road,"), line("Zhengzhou, China")},
             fields({{&R::name, "Jun Wang"}, {&R::address, "No. 742 Wensan Road, Zhengzhou, China"}})},
        Case{"a mobile number after the telephone on one line, its label misread",
             {line("汪国", 61), line("电话: +863574038113 FHL: 13145656577")},
             fields({{&R::name, "汪国"}, {&R::telephone, "0357-4038113"}, {&R::mobile, "13145656577"}})},
        Case{"a Chinese name with a character too that the English side's name does not spell",
             {line("和尹敏超", 67), line("办公室主任", 30), line("Minchao Yin", 50),
              line("General Manager", 35)},
             fields({{&R::name, "尹敏超"},
                     {&R::post, "办公室主任"},
                     {&R::cardMemo, "Minchao Yin\r\nGeneral Manager"}})},
        Case{"a Chinese name the English side's name spells, its family name last, is kept",
             {line("欧阳明", 67), line("Ming Ouyang", 50)},
             fields({{&R::name, "欧阳明"}, {&R::cardMemo, "Ming Ouyang"}})},
        Case{"a Chinese name beside an English name that is no pinyin of it is kept",
             {line("李和", 67), line("David Li", 50)},
             fields({{&R::name, "李和"}, {&R::cardMemo, "David Li"}})},
        Case{"an English name whose two words the engine ran together",
             {line("Sales Manager", 29), line("YiLuo", 50), line("Tel: 0518-8844144", 23)},
             fields({{&R::name, "Yi Luo"}, {&R::post, "Sales Manager"}, {&R::telephone, "0518-8844144"}})},
        Case{"a mark read beside a 1 among the numbers of a Chinese address",
             {line("冯磊", 64), line("地址：泰安市人民路8]1号")},
             fields({{&R::name, "冯磊"}, {&R::address, "泰安市人民路81号"}})},
        Case{"a 1 read as a mark and a speck read among the numbers of a Chinese address",
             {line("冯磊", 64), line("地址：邵东市长江路7]号2?03室")},
             fields({{&R::name, "冯磊"}, {&R::address, "邵东市长江路71号203室"}})},
        Case{"the 号 after the number that ends a Chinese address read as an S",
             {line("冯磊", 64), line("地址：赣州市朝阳路131S")},
             fields({{&R::name, "冯磊"}, {&R::address, "赣州市朝阳路131号"}})},
        Case{"the colon after an address's label read as a semicolon",
             {line("曹志霞", 64), line("地址;驻马店市滨江大道570号2009室")},
             fields({{&R::name, "曹志霞"}, {&R::address, "驻马店市滨江大道570号2009室"}})},
        Case{"the 号 after the number that ends an address read top to bottom, turned, read as a 5",
             {column("张霞"), column("地址沅江市解放路2185")},
             fields({{&R::name, "张霞"}, {&R::address, "沅江市解放路218号"}})},
        Case{"a number ending in 5 that ends an address read left to right is kept",
             {line("张霞", 64), line("地址：沅江市解放路2185")},
             fields({{&R::name, "张霞"}, {&R::address, "沅江市解放路2185"}})},
        Case{"a number ending in 5 before a room read top to bottom is kept",
             {column("张霞"), column("地址沅江市解放路8号2185")},
             fields({{&R::name, "张霞"}, {&R::address, "沅江市解放路8号2185"}})},
        Case{"marks beside the company's name and a QR code's modules read as Latin letters",
             {line("Reo pea", 26, 24), line("佛山金桥物流集团有限公司Beas", 68, 81), line("Were", 34, 18),
              line("李国", 58, 90), line("Guo Li", 47, 94)},
             fields(
                 {{&R::name, "李国"}, {&R::company, "佛山金桥物流集团有限公司"}, {&R::cardMemo, "Guo Li"}})},
        Case{"no card at all", {line("Hello", 30)}, CardRecord()}));

TEST(CardFieldRules, ATelephoneWhoseAreaCodeTheTableDoesNotKnowIsLeftOut) {
    // The default Checks is replaced by a predicate that accepts "0571" as the only area code.
    CardFieldRules::Checks checks;
    checks.isAreaCode = [](const QString& code) { return code == QStringLiteral("0571"); };
    // The telephone's code 0999 fails the predicate, so telephone stays empty. The fax on the next
    // line passes and is kept: the check is applied to each number on its own.
    const CardRecord card =
        CardFieldRules::fill({line("电话：0999-8812345"), line("传真：0571-8812346")}, checks);
    EXPECT_EQ(card.telephone, QString());
    EXPECT_EQ(card.fax, QStringLiteral("0571-8812346"));
}

} // namespace
} // namespace zanvoro

namespace zanvoro {
namespace {

TEST(CardFieldRules, TheProgramsPostalTableGivesANumberWithoutItsAreaCodeThatOfTheAddress) {
    // The address names Suzhou, so postalTableChecks prefixes both bare numbers with 0512. The
    // telephone's space is removed first, so "8812 3456" becomes "0512-88123456".
    const CardRecord card = CardFieldRules::fill(
        {line("黄蓉", 64), line("电话：8812 3456"), line("传真：88123457"), line("地址：苏州市人民路8号")},
        CardFieldRules::postalTableChecks());
    EXPECT_EQ(card.telephone, QStringLiteral("0512-88123456"));
    EXPECT_EQ(card.fax, QStringLiteral("0512-88123457"));
}

// A street named after a city (中山路 of many towns) names no place; the city's name does.
TEST(CardFieldRules, TheProgramsPostalTableTakesNoAreaCodeFromAStreetNamedAfterACity) {
    // A street named after a city gives no code, and the bare number is kept as read with no
    // hyphen. A city named before the street, or a name ending in 市, does give its code. In 中山市中山路
    // the city supplies 0760 and the street is ignored.
    const struct {
        const char* address;
        const char* telephone;
    } cases[] = {
        {"地址：中山路88号", "88123456"},
        {"地址：中山大道88号", "88123456"},
        {"地址：杭州路8号", "88123456"},
        {"地址：南京中山路88号", "025-88123456"},
        {"地址：中山市中山路8号", "0760-88123456"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CardFieldRules::fill({line("黄蓉", 64), line("电话：8812 3456"), line(c.address)},
                                       CardFieldRules::postalTableChecks())
                      .telephone,
                  QString::fromUtf8(c.telephone))
            << c.address;
}

// The place an address starts with, a character of it misread, is mended by the program's postal
// table where the card's postal code or area code tells which place it is, and only there.
TEST(CardFieldRules, TheProgramsPostalTableMendsAPlaceWhoseNameWasMisreadWhereTheCardsNumbersTellIt) {
    // The postal code 637400 points to 阆中, so 疗中 is mended, even after a province prefix. Another
    // place's postal code, no numbers at all, a name the table already has (巴中), or a wrong kind
    // of place (县 for 市) all leave the address as read.
    const struct {
        const char* what;
        QList<TextLine> lines;
        const char* address;
    } cases[] = {
        {"told by the postal code",
         {line("地址：疗中市中山路616号"), line("邮编：637400")},
         "阆中市中山路616号"},
        {"told by the telephone's area code",
         {line("电话：0455-3456789"), line("地址：牧东市东风路193号1009室")},
         "肇东市东风路193号1009室"},
        {"after its province",
         {line("地址：四川省疗中市中山路6号"), line("邮编：637400")},
         "四川省阆中市中山路6号"},
        {"numbers of another place",
         {line("地址：疗中市中山路616号"), line("邮编：100080")},
         "疗中市中山路616号"},
        {"no numbers", {line("地址：疗中市中山路616号")}, "疗中市中山路616号"},
        {"a place of the table", {line("地址：巴中市中山路8号"), line("邮编：637400")}, "巴中市中山路8号"},
        {"the kind of place misread",
         {line("地址：阆中县中山路8号"), line("邮编：637400")},
         "阆中县中山路8号"},
    };
    // Only the address is compared; the other fields of the filled record are not checked here.
    for (const auto& c : cases)
        EXPECT_EQ(CardFieldRules::fill(c.lines, CardFieldRules::postalTableChecks()).address,
                  QString::fromUtf8(c.address))
            << c.what;
}

TEST(CardFieldRules, TheProgramsPostalTableRefusesAnAreaCodeNoPlaceHas) {
    // 0499 is an area code that no place in the table has, so the telephone is refused. The mobile
    // is still filled, which shows the refusal touches only that number.
    const CardRecord card = CardFieldRules::fill({line("电话：0499-8812345"), line("手机：13812345678")},
                                                 CardFieldRules::postalTableChecks());
    EXPECT_EQ(card.telephone, QString());
    EXPECT_EQ(card.mobile, QStringLiteral("13812345678"));
}

} // namespace
} // namespace zanvoro
