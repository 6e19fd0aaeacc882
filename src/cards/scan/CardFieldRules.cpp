#include "CardFieldRules.h"

#include "CardNumbers.h"
#include "PinyinSpelling.h"
#include "PostalTable.h"
#include "ScanText.h"

#include <QRegularExpression>
#include <algorithm>
#include <optional>

namespace zanvoro {
namespace {

enum class Field { Telephone, Mobile, Fax, Email, Web, Address, Zip };

struct Label {
    Field field;
    const char* words; // alternatives of a regular expression
};

// The labels a card puts before its values, in both languages. A label of one letter counts only
// with a colon after it (or a number after a space), so that no word is taken for one.
const Label kLabels[] = {
    {Field::Mobile, "手机号码|手机|移动电话|L(?:Mobile|Mob|Cell|M(?=\\s*[:：.]|\\s+[+\\d]))"},
    {Field::Fax, "传真号码|传真|L(?:Fax|F(?=\\s*[:：.]|\\s+[+\\d(]))"},
    {Field::Telephone, "办公电话|联系电话|电话号码|电话|座机|L(?:Tel|Phone|T(?=\\s*[:：.]|\\s+[+\\d(]))"},
    {Field::Email, "电子邮箱|电子邮件|邮箱|邮件|L(?:E-?mail|E(?=\\s*[:：]))"},
    {Field::Web, "网址|网站|主页|L(?:Website|Web|URL|Http(?=\\s*[:：])|W(?=\\s*[:：]))"},
    {Field::Zip, "邮政编码|邮编|L(?:P\\.?\\s?C\\.?(?=\\s*[:：]|\\s+\\d)|Post\\s?code|Zip(?:\\s?code)?)"},
    {Field::Address, "联系地址|公司地址|地址|L(?:Address|Addr|Add(?=\\s*[:：.])|A(?=\\s*[:：]))"},
};

const QRegularExpression& labelPattern() {
    static const QRegularExpression pattern = [] {
        QString alternatives;
        for (const Label& label : kLabels) {
            if (!alternatives.isEmpty())
                alternatives += QLatin1Char('|');
            // "L(...)" marks the Latin words: whole words only.
            QString words = QString::fromUtf8(label.words);
            words.replace(QStringLiteral("L(?:"), QStringLiteral("(?<![A-Za-z])(?:"));
            alternatives += QLatin1Char('(') + words + QStringLiteral("(?![A-Za-z]))");
        }
        return QRegularExpression(QStringLiteral("(?:") + alternatives + QStringLiteral(")\\s*[:：.]?\\s*"),
                                  QRegularExpression::CaseInsensitiveOption);
    }();
    return pattern;
}

const QRegularExpression& companyWords() {
    static const QRegularExpression words(
        QStringLiteral(
            "有限责任公司|有限公司|股份|公司|集团|研究院|研究所|大学|学院|学校|银行|事务所|医院|"
            "工作室|协会|出版社|酒店|商行|厂$|\\bCo\\b\\.?|\\bLtd\\b|\\bInc\\b|\\bCorp|\\bCompany\\b|"
            "\\bGroup\\b|University|Institute|\\bLLC\\b|Limited|GmbH|\\bStudio\\b|\\bBank\\b|"
            "Hospital|Law Firm|Association|Press\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return words;
}

const QRegularExpression& titleWords() {
    static const QRegularExpression words(
        QStringLiteral(
            "董事长|副?总经理|经理|总监|主任|工程师|总裁|主管|主席|院长|校长|教授|讲师|律师|会计师|"
            "设计师|顾问|秘书|部长|处长|科长|专员|代表|助理|总工|架构师|研究员|医师|店长|厂长|合伙人|"
            "董事|\\bManager\\b|\\bDirector\\b|\\bEngineer\\b|\\bPresident\\b|\\bCEO\\b|\\bCTO\\b|"
            "\\bCFO\\b|\\bCOO\\b|\\bOfficer\\b|\\bConsultant\\b|\\bAssistant\\b|\\bRepresentative\\b|"
            "\\bProfessor\\b|\\bLawyer\\b|\\bAccountant\\b|\\bDesigner\\b|\\bSecretary\\b|"
            "\\bChairman\\b|\\bPartner\\b|\\bSupervisor\\b|\\bSpecialist\\b|\\bExecutive\\b|"
            "\\bArchitect\\b|\\bResearcher\\b|\\bLecturer\\b|\\bHead of\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return words;
}

bool looksLikeName(const QString& text);

// A title: the words of one (经理, Manager), after what says of what (销售, 技术, 市场部, Senior).
bool isTitle(const QString& text) {
    static const QRegularExpression chinese(QStringLiteral(
        "^(?:技术|项目|销售|市场|高级|资深|首席|执行|行政|人事|财务|区域|大客户|产品|研发|运营|客户|"
        "业务|采购|质量|生产|培训|设计|主治|特聘|常务|营销|品牌|法务|战略|工程|信息|网络|副|总|"
        "[\\x{4e00}-\\x{9fff}]{1,6}[部处科室组]|[\\x{4e00}-\\x{9fff}]{1,6}中心)*"
        "(?:董事长|总经理|经理|总监|主任|工程师|总裁|主管|主席|院长|校长|教授|讲师|律师|会计师|"
        "设计师|顾问|秘书|部长|处长|科长|专员|代表|助理|总工|架构师|研究员|医师|店长|厂长|合伙人|"
        "董事)+$"));
    if (ScanText::hasHan(text))
        return chinese.match(text).hasMatch();
    return titleWords().match(text).hasMatch() && text.size() <= 48;
}

// Where a title begins after a name on the same line ("张伟技术总监", "Wei Zhang Sales Manager"); 0
// for none.
qsizetype nameBeforeTitle(const QString& text) {
    if (ScanText::hasHan(text)) {
        for (qsizetype split = 2; split <= 4 && split < text.size(); ++split) {
            const QString name = text.left(split).trimmed();
            if (looksLikeName(name) && isTitle(text.mid(split).trimmed()))
                return split;
        }
        return 0;
    }
    // A Latin name of two or three words, the title's first word a known one where both would do.
    static const QRegularExpression titleStart(QStringLiteral(
        "^(?:General|Sales|Senior|Project|Technical|Marketing|Chief|Vice|Executive|Managing|Deputy|"
        "Assistant|Regional|Product|Art|Creative|Office|Account|Finance|Financial|Operations|"
        "Human|Research|Software|Design|Legal|Manager|Director|Engineer|President)\\b"));
    qsizetype found = 0;
    qsizetype space = -1;
    for (int words = 1; words <= 3; ++words) {
        space = text.indexOf(QLatin1Char(' '), space + 1);
        if (space < 0)
            break;
        if (words < 2)
            continue;
        const QString name = text.left(space);
        const QString title = text.mid(space + 1);
        if (looksLikeName(name) && isTitle(title)) {
            if (titleStart.match(title).hasMatch())
                return space + 1;
            if (!found)
                found = space + 1;
        }
    }
    return found;
}

int countMatches(const QRegularExpression& pattern, const QString& text) {
    int count = 0;
    QRegularExpressionMatchIterator matches = pattern.globalMatch(text);
    while (matches.hasNext()) {
        matches.next();
        ++count;
    }
    return count;
}

bool looksLikeAddress(const QString& text) {
    static const QRegularExpression chinese(
        QStringLiteral("省|市|区|县|镇|乡|路|街|道|巷|号|大厦|大楼|广场|室|楼|层|座|栋|园区|开发区|村"));
    static const QRegularExpression english(
        QStringLiteral(
            "\\b(?:Road|Rd|Street|St|Avenue|Ave|District|Room|Rm|Floor|Fl|Building|Bldg|No|Province|"
            "City|Tower|Plaza|Lane|Village|Town|County|Zone|China|Block|Suite)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    if (ScanText::hasHan(text))
        return text.size() >= 6 && countMatches(chinese, text) >= 2;
    return countMatches(english, text) >= 2 ||
           (countMatches(english, text) >= 1 && text.contains(QRegularExpression(QStringLiteral("\\d"))));
}

bool looksLikeName(const QString& text) {
    static const QRegularExpression chinese(
        QStringLiteral("^[\\x{4e00}-\\x{9fff}]{2,4}(?:·[\\x{4e00}-\\x{9fff}]{1,4})?$"));
    static const QRegularExpression latin(QStringLiteral("^[A-Z][A-Za-z'.-]*(?: [A-Z][A-Za-z'.-]*){1,2}$"));
    return chinese.match(text).hasMatch() || latin.match(text).hasMatch();
}

// A Latin name whose words the engine ran together ("YiLuo"): a space before each capital that
// follows a small letter; other text as it is.
QString wordsApart(const QString& text) {
    static const QRegularExpression runTogether(QStringLiteral("^[A-Z][a-z]+(?:[A-Z][a-z]+){1,2}$"));
    static const QRegularExpression capital(QStringLiteral("(?<=[a-z])(?=[A-Z])"));
    return runTogether.match(text).hasMatch() ? QString(text).replace(capital, QStringLiteral(" ")) : text;
}

// Letters of a Latin text (a line of the English side), not counting labels and values.
bool hasWords(const QString& text) {
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    return word.match(text).hasMatch();
}

struct Segment {
    std::optional<Field> field;
    QString text;
};

QList<Segment> segments(const QString& line) {
    QList<Segment> result;
    QRegularExpressionMatchIterator labels = labelPattern().globalMatch(line);
    qsizetype end = 0;
    std::optional<Field> field;
    while (labels.hasNext()) {
        const QRegularExpressionMatch label = labels.next();
        const QString before = line.mid(end, label.capturedStart(0) - end).trimmed();
        if (!before.isEmpty() || field)
            result.append({field, before});
        for (int i = 0; i < static_cast<int>(std::size(kLabels)); ++i)
            if (label.capturedStart(i + 1) >= 0)
                field = kLabels[i].field;
        end = label.capturedEnd(0);
    }
    const QString rest = line.mid(end).trimmed();
    if (!rest.isEmpty() || field)
        result.append({field, rest});
    return result;
}

class Filler {
public:
    Filler(const CardFieldRules::Checks& checks, bool chineseCard)
        : m_checks(checks)
        , m_chineseCard(chineseCard) {}

    // Takes the values of a line; gives what is left of it that is no value.
    QString takeValues(const QString& line) {
        const bool afterAddress = m_addressLast;
        m_addressLast = false;
        QList<Segment> parts = segments(line);
        // An address that runs on into the next line.
        if (afterAddress && parts.size() == 1 && !parts.front().field &&
            continuesAddress(parts.front().text)) {
            const bool chinese = ScanText::hasHan(card.address);
            card.address += (chinese ? QString() : QStringLiteral(" ")) + parts.front().text;
            m_addressLast = true;
            return {};
        }
        // A label read as a line of its own (its value stood apart) labels the next line.
        if (parts.size() == 1 && parts.front().field && parts.front().text.isEmpty()) {
            m_pending = parts.front().field;
            return {};
        }
        // A label of the other language misread as a letter or two ("Hl Mobile:" for "手机 Mobile:").
        if (parts.size() > 1 && !parts.front().field && isMisreadLabel(parts.front().text))
            parts.removeFirst();
        if (m_pending && !parts.isEmpty() && !parts.front().field)
            parts.front().field = m_pending;
        m_pending.reset();
        QString rest;
        for (const Segment& segment : parts) {
            const QString left =
                segment.field ? labelled(*segment.field, segment.text) : unlabelled(segment.text);
            if (!left.isEmpty())
                rest += (rest.isEmpty() ? QString() : QStringLiteral(" ")) + left;
        }
        return rest.trimmed();
    }

    CardRecord card;
    QStringList foreignAddress;
    QString localTelephone; // numbers printed without their area code
    QString localFax;

private:
    static bool isMisreadLabel(const QString& text) {
        static const QRegularExpression shape(QStringLiteral("^[^\\d\\x{4e00}-\\x{9fff}]{1,3}$"));
        return shape.match(text).hasMatch();
    }

    bool put(QString& field, const QString& value) {
        if (value.isEmpty())
            return false;
        if (field.isEmpty())
            field = value;
        return true;
    }

    // A number of seven or eight digits alone, as printed without its area code.
    static QString local(const QString& text) {
        static const QRegularExpression shape(QStringLiteral("^([2-9]\\d{2,3})[\\s-]?(\\d{4})$"));
        const QRegularExpressionMatch match = shape.match(text.trimmed());
        return match.hasMatch() ? match.captured(1) + match.captured(2) : QString();
    }

    bool isAreaCode(const QString& code) const { return !m_checks.isAreaCode || m_checks.isAreaCode(code); }

    QString landline(const QString& text) const {
        return CardNumbers::landline(text, [this](const QString& code) { return isAreaCode(code); });
    }

    QString labelled(Field field, const QString& text) {
        switch (field) {
        case Field::Telephone: {
            const QString mobile = CardNumbers::mobile(text);
            const QString line = landline(text);
            if (!line.isEmpty()) {
                // A mobile number after it on the line, its label misread ("FHL:" for "手机:").
                put(card.mobile, mobile);
                return put(card.telephone, line), QString();
            }
            if (!mobile.isEmpty())
                return put(card.mobile, mobile), QString();
            if (!local(text).isEmpty())
                return put(localTelephone, local(text)), QString();
            return text;
        }
        case Field::Mobile: {
            const QString mobile = CardNumbers::mobile(text);
            if (!mobile.isEmpty())
                return put(card.mobile, mobile), QString();
            return text;
        }
        case Field::Fax: {
            const QString line = landline(text);
            if (!line.isEmpty())
                return put(card.fax, line), QString();
            if (!local(text).isEmpty())
                return put(localFax, local(text)), QString();
            return text;
        }
        case Field::Email: {
            const QString email = CardNumbers::email(text);
            put(card.email, email.isEmpty() ? QString(text).remove(QLatin1Char(' ')) : email);
            return after(text, email);
        }
        case Field::Web: {
            // Spaces the engine sets after a dot ("www. example.com").
            static const QRegularExpression dot(QStringLiteral("\\.\\s+"));
            const QString compact = QString(text).replace(dot, QStringLiteral("."));
            const QString web = CardNumbers::web(compact);
            put(card.http, web.isEmpty() ? QString(compact).remove(QLatin1Char(' ')) : web);
            return after(compact, web);
        }
        case Field::Zip: {
            const QString zip = CardNumbers::postalCode(text);
            if (!zip.isEmpty())
                return put(card.zip, zip), QString();
            return text;
        }
        case Field::Address:
            address(text);
            return {};
        }
        return text;
    }

    // What follows a labelled address (a web address after an e-mail address whose label was
    // misread), taken by its shape.
    QString after(const QString& text, const QString& value) {
        const qsizetype at = value.isEmpty() ? -1 : text.indexOf(value);
        if (at < 0)
            return {};
        const QString rest = text.mid(at + value.size()).trimmed();
        const QString left = rest.isEmpty() ? QString() : unlabelled(rest);
        // The misread label of a value taken.
        static const QRegularExpression label(QStringLiteral("^[A-Za-z]{1,6}\\s?[:：]$"));
        return label.match(left).hasMatch() ? QString() : left;
    }

    bool continuesAddress(const QString& text) const {
        if (text.isEmpty() || card.address.isEmpty() ||
            ScanText::hasHan(text) != ScanText::hasHan(card.address))
            return false;
        if (text.contains(QLatin1Char('@')) || !CardNumbers::mobile(text).isEmpty() ||
            !landline(text).isEmpty())
            return false;
        if (ScanText::hasHan(text)) {
            static const QRegularExpression ending(QStringLiteral("[号室楼层座栋]$"));
            return looksLikeAddress(text) || ending.match(text).hasMatch();
        }
        // A line broken after a comma goes on with the rest ("..., Wensan Road," / "Zhengzhou, China").
        return text.front().isLower() || card.address.endsWith(QLatin1Char(',')) || looksLikeAddress(text);
    }

    void address(QString text) {
        const QString zip = CardNumbers::postalCode(text);
        if (!zip.isEmpty() && (text.startsWith(zip) || text.endsWith(zip))) {
            put(card.zip, zip);
            text = CardNumbers::without(text, zip).trimmed();
        }
        // A colon after the label the engine read as a mark ("地址;驻马店市...").
        static const QRegularExpression marks(QStringLiteral("^[\\s|，。、,;；:：]+"));
        text.remove(marks);
        if (text.isEmpty())
            return;
        if (m_chineseCard && !ScanText::hasHan(text)) {
            foreignAddress.append(text);
        } else {
            m_addressLast = card.address.isEmpty();
            put(card.address, text);
        }
    }

    QString unlabelled(const QString& text) {
        // A label the engine misread ("SOUL:" for "地址："): what follows it is taken by its shape.
        static const QRegularExpression misread(QStringLiteral("^[A-Za-z]{1,6}\\s?[:：]\\s*(.+)$"));
        if (const QRegularExpressionMatch match = misread.match(text); match.hasMatch()) {
            const QString value = match.captured(1);
            if (ScanText::hasHan(value) && looksLikeAddress(value)) {
                address(value);
                return {};
            }
        }
        if (text.contains(QLatin1Char('@'))) {
            const QString email = CardNumbers::email(text);
            if (!email.isEmpty()) {
                put(card.email, email);
                return CardNumbers::without(text, email).trimmed();
            }
        }
        const QString web = CardNumbers::web(text);
        if (!web.isEmpty() && !ScanText::hasHan(text) && !companyWords().match(text).hasMatch() &&
            (web.startsWith(QLatin1String("www."), Qt::CaseInsensitive) ||
             web.startsWith(QLatin1String("http"), Qt::CaseInsensitive))) {
            put(card.http, web);
            return CardNumbers::without(text, web).trimmed();
        }
        const QString mobile = CardNumbers::mobile(text);
        if (!mobile.isEmpty()) {
            put(card.mobile, mobile);
            return {};
        }
        const QString line = landline(text);
        if (!line.isEmpty()) {
            put(card.telephone, line);
            return {};
        }
        if (looksLikeAddress(text)) {
            if (!m_chineseCard || ScanText::hasHan(text))
                address(text);
            else
                return text;
            return {};
        }
        const QString zip = CardNumbers::postalCode(text);
        if (!zip.isEmpty() && text.size() <= 8) {
            put(card.zip, zip);
            return {};
        }
        return text;
    }

    const CardFieldRules::Checks& m_checks;
    bool m_chineseCard;
    std::optional<Field> m_pending;
    bool m_addressLast = false; // the line before gave the address
};

// Below this confidence a Latin line of a Chinese card that gives no value is left out.
constexpr float kLeastForeignConfidence = 50;

// A Chinese company name without Latin letters read on after its closing word ("...有限公司Bee":
// marks beside it read as letters).
QString withoutLatinTail(const QString& company) {
    static const QRegularExpression tail(
        QStringLiteral("(?<=有限公司|公司|集团|研究院|研究所|大学|银行|医院|事务所)\\s?[A-Za-z]{1,5}$"));
    return QString(company).remove(tail);
}

struct Rest {
    QString text;
    int size;
    float confidence = 100;
};

// A line without the marks the engine reads at its ends from a rule or a speck ("| Sales Manager",
// "崔琦丽，", "。Tel:"); a colon stays, as it tells a label, and so does a comma after Latin text,
// where an address runs on into the next line.
QString withoutStrayMarks(const QString& text) {
    static const QRegularExpression marks(QStringLiteral("^[\\s|，。、,;；]+|[\\s|，。、;；]+$"));
    return QString(text).remove(marks);
}

// The numbers of a Chinese address without the marks the engine reads among them: a "]" or "|"
// is a 1 (or nothing, beside the 1 it was read with), a "?" a speck, an "S" after the number
// that ends the address its 号.
QString numbersMended(const QString& address) {
    if (!ScanText::hasHan(address))
        return address;
    static const QRegularExpression stray(QStringLiteral("(?<=\\d)(?:[\\]|](?=1)|[?？](?=[\\d号室]))"));
    static const QRegularExpression one(QStringLiteral("(?<=\\d)[\\]|](?=[\\d号室]|$)"));
    static const QRegularExpression house(QStringLiteral("(?<=\\d)S$"));
    return QString(address)
        .remove(stray)
        .replace(one, QStringLiteral("1"))
        .replace(house, QStringLiteral("号"));
}

// A line read top to bottom whose address ends in its house number: the 号 after the number, turned
// on its side, is read as a 5 ("解放路2185" for "解放路218号"), where the line has no 号 of its own.
QString houseMarkMended(const TextLine& line) {
    static const QRegularExpression five(QStringLiteral("([路街道巷弄]\\d{1,4})5$"));
    if (!line.vertical || line.text.contains(QStringLiteral("号")))
        return line.text;
    return QString(line.text).replace(five, QStringLiteral("\\1号"));
}

// A Chinese name checked against the pinyin of the English side's name: a character at either end
// that none of its syllables spells, where the others spell them all, is a stroke or a mark the
// engine read as a character ("和尹敏超" beside "Minchao Yin").
QString latinNameChecked(const QString& name, const QStringList& english) {
    if (!ScanText::hasHan(name))
        return name;
    const auto latin = std::find_if(english.cbegin(), english.cend(), looksLikeName);
    if (latin == english.cend() || PinyinSpelling::spellsName(name, *latin))
        return name;
    for (const QString& shorter : {name.mid(1), name.left(name.size() - 1)})
        if (PinyinSpelling::spellsName(shorter, *latin))
            return shorter;
    return name;
}

// The area code of the card's telephone, else of its fax ("0571" of "0571-8812345").
QString areaCodeOf(const CardRecord& card) {
    for (const QString& number : {card.telephone, card.fax})
        if (const qsizetype dash = number.indexOf(QLatin1Char('-'));
            number.startsWith(QLatin1Char('0')) && dash > 0)
            return number.left(dash);
    return {};
}

} // namespace

CardFieldRules::Checks CardFieldRules::postalTableChecks() {
    Checks checks;
    checks.isAreaCode = [](const QString& code) { return PostalTable::builtIn().isAreaCode(code); };
    checks.areaCodeFor = [](const QString& address) {
        const PostalTable::Place* place = PostalTable::builtIn().placeIn(address);
        return place ? place->areaCode : QString();
    };
    checks.placeMended = [](const QString& address, const QString& zip, const QString& areaCode) {
        return PostalTable::builtIn().mendedPlace(address, zip, areaCode);
    };
    return checks;
}

CardRecord CardFieldRules::fill(const QList<TextLine>& lines, const Checks& checks) {
    // The card's text, whose characters, and words read right, tell how the pinyin of its English
    // lines is spelled.
    QString chinese;
    QString whole;
    for (const TextLine& line : lines) {
        whole += line.text + QLatin1Char('\n');
        if (ScanText::hasHan(line.text))
            chinese += line.text + QLatin1Char('\n');
    }
    const bool chineseCard = !chinese.isEmpty();
    Filler filler(checks, chineseCard);
    QList<Rest> rests;
    for (const TextLine& line : lines) {
        const QString rest = filler.takeValues(
            withoutStrayMarks(PinyinSpelling::mended(ScanText::tidy(houseMarkMended(line)), whole)));
        if (!rest.isEmpty())
            rests.append({rest, line.size, line.confidence});
    }
    CardRecord& card = filler.card;
    QStringList memo;
    // The lines that are no value: company, title, address, name, in the fields' language.
    QList<Rest> names;
    const Rest* strongCompany = nullptr;
    const Rest* company = nullptr;
    for (const Rest& rest : rests) {
        const bool foreign = chineseCard && !ScanText::hasHan(rest.text);
        if (foreign) {
            // Latin letters the engine much doubted on a Chinese card are marks read as letters (a
            // QR code's modules, a logo), not an English line.
            if (hasWords(rest.text) && rest.confidence >= kLeastForeignConfidence)
                memo.append(rest.text);
            continue;
        }
        static const QRegularExpression strong(
            QStringLiteral(
                "有限责任公司|有限公司|集团|研究院|研究所|大学|银行|医院|事务所|\\bLtd\\b|\\bInc\\b|"
                "Limited|\\bCorp|University|Institute|\\bLLC\\b|GmbH"),
            QRegularExpression::CaseInsensitiveOption);
        if (companyWords().match(rest.text).hasMatch()) {
            if (!company)
                company = &rest;
            if (!strongCompany && strong.match(rest.text).hasMatch())
                strongCompany = &rest;
            continue;
        }
        // A title alone; a Chinese one before a name and title on one line ("项目经理" is no name
        // 项目 with a title 经理), a Latin one after ("Wei Zhang Sales Manager" holds title words).
        const bool title = isTitle(rest.text);
        if (title && ScanText::hasHan(rest.text)) {
            if (card.post.isEmpty())
                card.post = rest.text;
            continue;
        }
        if (const qsizetype split = nameBeforeTitle(rest.text); split > 0) {
            names.append({rest.text.left(split).trimmed(), rest.size});
            if (card.post.isEmpty())
                card.post = rest.text.mid(split).trimmed();
            continue;
        }
        if (title) {
            if (card.post.isEmpty())
                card.post = rest.text;
            continue;
        }
        if (looksLikeName(rest.text))
            names.append(rest);
        else if (const QString spaced = wordsApart(rest.text); looksLikeName(spaced))
            names.append({spaced, rest.size});
    }
    if (strongCompany)
        company = strongCompany;
    if (company)
        card.company = withoutLatinTail(company->text);
    const auto largest = std::max_element(names.cbegin(), names.cend(),
                                          [](const Rest& a, const Rest& b) { return a.size < b.size; });
    if (largest != names.cend())
        card.name = latinNameChecked(largest->text, memo);
    card.address = numbersMended(card.address);
    if (checks.placeMended && ScanText::hasHan(card.address))
        card.address = checks.placeMended(card.address, card.zip, areaCodeOf(card));
    for (const QString& address : filler.foreignAddress)
        memo.append(address);
    card.cardMemo = memo.join(QStringLiteral("\r\n")); // line breaks as the card view writes them
    // A number without its area code takes that of the place the address names.
    const QString areaCode =
        checks.areaCodeFor && !card.address.isEmpty() ? checks.areaCodeFor(card.address) : QString();
    for (auto [number, field] :
         {std::pair{filler.localTelephone, &card.telephone}, std::pair{filler.localFax, &card.fax}})
        if (field->isEmpty() && !number.isEmpty())
            *field = areaCode.isEmpty() ? number : areaCode + QLatin1Char('-') + number;
    return card;
}

} // namespace zanvoro
