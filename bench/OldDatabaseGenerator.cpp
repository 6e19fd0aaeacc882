/*
 * Writes the old version's Access card file filled with made-up data. card() and note() build one
 * row each from a shared seeded Random, cardColumns() and noteColumns() give the matching columns,
 * and write() hands both tables to JetFileWriter. Every value comes from draws in a fixed order,
 * so the same options always yield the same file, which lets ensure() reuse a file already
 * present.
 */
#include "OldDatabaseGenerator.h"

#include "CardVocabulary.h"
#include "JetFileWriter.h"
#include "Random.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>

namespace zanvoro::bench {

namespace {

QString text(QStringView view) {
    return view.toString();
}

// Decimal digits as text with leading zeros kept, e.g. "007312".
QString digits(Random& random, int count) {
    QString s;
    for (int i = 0; i < count; ++i)
        s.append(QChar(u'0' + random.below(10)));
    return s;
}

// The value, or now and then "无" (the old version's word for nothing).
QString sometimes(Random& random, const QString& value, int nonePerMille) {
    return random.permille(nonePerMille) ? QStringLiteral("无") : value;
}

QVariantList card(Random& random, int id) {
    using namespace CardVocabulary;
    // About 8% of cards get a Latin name; the rest get a Chinese one, whose pinyin forms the mail
    // address.
    const bool latin = random.permille(80);
    QString name;
    QString mailUser;
    if (latin) {
        const QString first = text(random.pick(latinFirstNames()));
        const QString last = text(random.pick(latinLastNames()));
        name = first + QLatin1Char(' ') + last;
        mailUser = first.toLower() + QLatin1Char('.') + last.toLower();
    } else {
        // Surnames are drawn front-weighted, so the entries at the head of the list recur most.
        const Word& surname = random.pickFrontWeighted(surnames());
        const Word& given = random.pick(givenNameCharacters());
        name = surname.text.toString() + given.text.toString();
        mailUser = surname.latin.toString() + given.latin.toString();
    }
    const Word& city = random.pick(companyCities());
    const Word& brand = random.pick(companyBrands());
    const QString company = city.text.toString() + brand.text.toString() +
                            text(random.pick(companyTrades())) + text(random.pick(companySuffixes()));
    const QString domain = brand.latin.toString() + QStringLiteral(".com.cn");
    // A leading 0 followed by two or three digits gives area codes of 3 or 4 characters.
    const QString area = QLatin1Char('0') + digits(random, 2 + random.below(2));
    // Elements of a braced list are evaluated left to right, so this order fixes the sequence of
    // draws, and reordering the fields changes every later value. Values follow cardColumns()
    // order. The last argument of each sometimes() is the chance of "无" in thousandths, e.g. 250
    // leaves about a quarter of cards without a web address.
    return {id,
            name,
            sometimes(random, company, 20),
            sometimes(random, text(latin ? random.pick(latinPosts()) : random.pick(posts())), 30),
            sometimes(random, area + QLatin1Char('-') + digits(random, 8), 30),
            sometimes(random,
                      city.text.toString() + text(random.pick(roads())) +
                          QString::number(random.between(1, 999)) + QStringLiteral("号") +
                          text(random.pick(buildings())),
                      20),
            sometimes(random, digits(random, 6), 20),
            sometimes(random, mailUser + QLatin1Char('@') + text(random.pick(mailDomains())), 40),
            sometimes(random, QStringLiteral("http://www.") + domain, 250),
            sometimes(random, area + QLatin1Char('-') + digits(random, 8), 200),
            sometimes(random, QLatin1Char('1') + digits(random, 10), 20),
            random.permille(150) ? text(random.pick(memos())) : QString()};
}

QVariantList note(Random& random, int cards) {
    // A day within 3650 days of a fixed start, at a random time of day.
    const QDateTime when(QDate(1998, 1, 1).addDays(random.below(3650)),
                         QTime(random.below(24), random.below(60), random.below(60)));
    const QString what = QStringLiteral("拜访") + text(random.pick(CardVocabulary::memos()));
    // The card key is written as text from 1 to cards, matching Card_ID's Text type.
    return {when, what, QString::number(1 + random.below(cards))};
}

} // namespace

QList<JetColumn> OldDatabaseGenerator::cardColumns() {
    // Column order must match the order of the values card() returns.
    QList<JetColumn> columns{{QStringLiteral("ID"), JetType::Integer}};
    for (const char* name :
         {"Name", "Company", "Post", "Telphone", "Address", "Zip", "Email", "Http", "Fax", "Mobile"})
        columns.append({QLatin1String(name), JetType::Text});
    columns.append({QStringLiteral("CardMemo"), JetType::Memo});
    return columns;
}

QList<JetColumn> OldDatabaseGenerator::noteColumns() {
    return {{QStringLiteral("Note_date"), JetType::DateTime},
            {QStringLiteral("Note_Txt"), JetType::Memo},
            {QStringLiteral("Card_ID"), JetType::Text}};
}

void OldDatabaseGenerator::write(const QString& path, const Options& options) {
    Random random;
    QList<QVariantList> cards;
    cards.reserve(options.cards);
    // All cards are drawn before any note, so the note count never changes the cards.
    for (int id = 1; id <= options.cards; ++id)
        cards.append(card(random, id));
    QList<QVariantList> notes;
    notes.reserve(options.notes);
    for (int i = 0; i < options.notes; ++i)
        notes.append(note(random, std::max(1, options.cards)));
    test::JetFileWriter writer(options.password);
    writer.addTable(QStringLiteral("Card"), cardColumns(), cards);
    writer.addTable(QStringLiteral("Note_Card"), noteColumns(), notes);
    writer.write(path);
}

QString OldDatabaseGenerator::ensure(const Options& options) {
    // The name holds both counts and a hexadecimal hash of the password, so different options get
    // different files. An existing file is reused as it stands.
    const QString path = QStringLiteral("/tmp/zanvoro-bench-old-%1-%2-%3.mdb")
                             .arg(options.cards)
                             .arg(options.notes)
                             .arg(qHash(options.password), 0, 16);
    if (!QFileInfo::exists(path))
        write(path, options);
    return path;
}

} // namespace zanvoro::bench
