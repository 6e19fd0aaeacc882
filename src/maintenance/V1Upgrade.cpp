/*
 * Reads a V1.0 Jet card file and appends its cards and notes to the card database. JetReader first
 * lists the file's tables, and findTable and columnOf locate Card, Note_Card and each carried
 * field by name; any miss stops the run before anything is written. JetRowFeed then streams
 * batches of just those columns, and BulkInsert writes each batch into NameCard or NoteCard inside
 * one m_cards transaction, which also clears Regchk. Each value takes a direct path when the feed
 * already has it in the target kind. Otherwise it goes through a QVariant conversion that raises
 * ConversionError.
 */
#include "V1Upgrade.h"

#include "BulkInsert.h"
#include "DbConnection.h"
#include "DbError.h"
#include "EngineStatement.h"
#include "FieldType.h"
#include "JetReader.h"
#include "JetRowFeed.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <cmath>
#include <cstdio>
#include <limits>

namespace zanvoro {
namespace {

// The V1.0 text fields of a card, in the order of the NameCard fields they go to (Name ... Mobile;
// Telphone goes to Telephone).
constexpr const char* kCardText[] = {"Name", "Company", "Post", "Telphone", "Address",
                                     "Zip",  "Email",   "Http", "Fax",      "Mobile"};

// The ClassName every imported card receives, alongside Class 0.
const QString kRootClassName = QStringLiteral("所有名片");

// Table and field names match without regard to the case of ASCII letters.
bool sameName(const QString& a, const QString& b) {
    // Only A–Z are folded, so "card" matches "Card", but any other character, non-ASCII included,
    // must match exactly.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a.at(i).unicode();
        const char16_t y = b.at(i).unicode();
        if (x == y)
            continue;
        const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
        if (lower(x) != lower(y))
            return false;
    }
    return true;
}

// The first matching table in the file's order wins. The AppError names the missing table.
const JetTable& findTable(const QList<JetTable>& tables, const QString& name) {
    for (const JetTable& table : tables)
        if (sameName(table.name, name))
            return table;
    throw AppError(QStringLiteral("The V1.0 database has no table %1").arg(name));
}

// The index returned is the column's place in the file's table, which is what the feed is later
// asked for.
int columnOf(const JetTable& table, const QString& name) {
    for (qsizetype i = 0; i < table.columns.size(); ++i)
        if (sameName(table.columns.at(i).name, name))
            return static_cast<int>(i);
    throw AppError(QStringLiteral("Table %1 of the V1.0 database has no field %2").arg(table.name, name));
}

[[noreturn]] void notConvertible(const QString& field, const QString& what) {
    throw ConversionError(
        QStringLiteral("Field '%1' of the V1.0 database cannot be read as %2").arg(field, what));
}

using Batch = JetRowFeed::Batch;

// A null in any carried field stops the import with ConversionError; it is never stored as empty.
const JetRowFeed::Value& present(const Batch& batch, qsizetype row, int column, const QString& field) {
    const JetRowFeed::Value& value = batch.value(row, column);
    if (value.null)
        throw ConversionError(
            QStringLiteral("Field '%1' of the V1.0 database holds no value and cannot be read").arg(field));
    return value;
}

// A value read as text: text as it is, numbers as decimal digits.
QString asText(const QVariant& value, const QString& field) {
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::LongLong:
    case QMetaType::Int:
        return QString::number(value.toLongLong());
    case QMetaType::Double: {
        const double number = value.toDouble();
        // Whole doubles print without a fraction: 42.0 gives "42", while 1.5 keeps its shortest
        // form "1.5". The 1e15 bound keeps the cast to qlonglong exact.
        if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 1e15)
            return QString::number(static_cast<qlonglong>(number));
        return QString::number(number, 'g', QLocale::FloatingPointShortest);
    }
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDateTime:
        return FieldConvert::storedDateTime(value.toDateTime());
    default:
        // notConvertible never returns, so no value is needed after the switch.
        notConvertible(field, QStringLiteral("text"));
    }
}

// A card number: a whole number that fits the card table's 32-bit numbers.
int asNumber(const QVariant& value, const QString& field) {
    qlonglong number = 0;
    bool ok = false;
    switch (value.metaType().id()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        number = value.toLongLong();
        ok = true;
        break;
    case QMetaType::Double: {
        const double real = value.toDouble();
        // This is the same whole-number test as in asText: 3.0 is accepted as 3, while 3.5, NaN or
        // 1e20 are rejected.
        ok = std::isfinite(real) && real == std::trunc(real) && std::fabs(real) < 1e15;
        number = ok ? static_cast<qlonglong>(real) : 0;
        break;
    }
    case QMetaType::QString:
        // Text is trimmed first, so " 12 " gives 12; "12a" or "" fail.
        number = value.toString().trimmed().toLongLong(&ok);
        break;
    default:
        break;
    }
    // Anything outside int is rejected even if whole; for example, 3000000000 fails here.
    if (!ok || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        notConvertible(field, QStringLiteral("a whole number"));
    return static_cast<int>(number);
}

// A date and time in the form the card database stores.
QString asDateTime(const QVariant& value, const QString& field) {
    if (value.metaType().id() == QMetaType::QDateTime) {
        const QDateTime when = value.toDateTime();
        const QDate day = when.date();
        const QTime time = when.time();
        // An invalid date, or a year outside 1–9999, falls through; since the value is not a
        // string, it then ends in notConvertible.
        if (day.isValid() && day.year() >= 1 && day.year() <= 9999) {
            char text[20];
            std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", day.year(), day.month(),
                          day.day(), time.hour(), time.minute(), time.second());
            // The 19 characters of "YYYY-MM-DD hh:mm:ss" exclude the terminator; milliseconds are
            // dropped.
            return QString::fromLatin1(text, 19);
        }
    }
    if (value.metaType().id() != QMetaType::QString)
        notConvertible(field, QStringLiteral("a date and time"));
    // Only strings reach here; FieldConvert::toStored parses them as DateTime.
    return FieldConvert::toStored(value, FieldType::DateTime, field).toString();
}

// The helpers below take a value as the feed hands it over: texts and whole numbers go to the
// engine as they are, anything else through the conversions above.

void bindText(EngineStatement& statement, int position, const Batch& batch, const JetRowFeed::Value& value,
              const QString& field) {
    // Jet Text and Memo bytes are bound as they are, skipping the QVariant round trip.
    if (value.type == JetType::Text || value.type == JetType::Memo)
        statement.bindText(position, batch.bytes(value));
    else
        statement.bind(position, asText(batch.toVariant(value), field));
}

QString asDateTime(const Batch& batch, const JetRowFeed::Value& value, const QString& field) {
    if (value.type == JetType::DateTime)
        return Batch::storedDateTime(value);
    return asDateTime(batch.toVariant(value), field);
}

int asNumber(const Batch& batch, const JetRowFeed::Value& value, const QString& field) {
    // The direct path applies only inside int range. Larger integers go to the QVariant form,
    // whose range check rejects them.
    if (value.type == JetType::Integer && value.integer >= std::numeric_limits<int>::min() &&
        value.integer <= std::numeric_limits<int>::max())
        return static_cast<int>(value.integer);
    return asNumber(batch.toVariant(value), field);
}

} // namespace

QString V1Upgrade::password() {
    return QStringLiteral("Alfzsd OqteGinnkh");
}

V1Upgrade::V1Upgrade(DbConnection& cards, std::chrono::milliseconds timeLimit, QString filePassword)
    : m_cards(cards)
    , m_timeLimit(timeLimit)
    , m_password(std::move(filePassword)) {}

V1Upgrade::Result V1Upgrade::run(const QString& file) {
    // A blank or whitespace-only path fails before the file is opened.
    if (file.trimmed().isEmpty())
        throw AppError(QStringLiteral("No V1.0 database file was chosen"));
    // This first reader only lists tables and fields, so a wrong file fails before the feed or the
    // transaction starts.
    JetReader reader(file.trimmed(), m_password, m_timeLimit);
    const QList<JetTable> tables = reader.tables();
    const JetTable& cardTable = findTable(tables, QStringLiteral("Card"));
    const JetTable& noteTable = findTable(tables, QStringLiteral("Note_Card"));

    const QString id = QStringLiteral("ID");
    const QString memo = QStringLiteral("CardMemo");
    const QString date = QStringLiteral("Note_date");
    const QString text = QStringLiteral("Note_Txt");
    const QString cardId = QStringLiteral("Card_ID");
    QStringList textFields;
    QList<int> textColumns;
    // textColumns stays parallel to textFields, in kCardText order.
    for (const char* field : kCardText) {
        textFields.append(QString::fromLatin1(field));
        textColumns.append(columnOf(cardTable, textFields.last()));
    }
    const int idColumn = columnOf(cardTable, id);
    const int memoColumn = columnOf(cardTable, memo);
    const int dateColumn = columnOf(noteTable, date);
    const int textColumn = columnOf(noteTable, text);
    const int cardColumn = columnOf(noteTable, cardId);

    // The rows are read on a thread of their own while the ones read so far are written here.
    QList<int> cardColumns = {idColumn};
    // Batch columns of a card are therefore 0 for ID, 1–10 for the texts and 11 for CardMemo;
    // bindCard indexes by these places.
    cardColumns << textColumns << memoColumn;
    // Card rows come as table 0 and notes as table 1, which the loop below tests with
    // batch.table().
    JetRowFeed feed(file.trimmed(), m_password, m_timeLimit,
                    {{cardTable.name, cardColumns}, {noteTable.name, {dateColumn, textColumn, cardColumn}}});
    Result result;
    // Everything below, the flag update included, commits or fails as one.
    m_cards.transaction([&] {
        const QSqlDatabase db = m_cards.database();
        BulkInsert cards(db, QStringLiteral("NameCard"),
                         {QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Company"),
                          QStringLiteral("Post"), QStringLiteral("Telephone"), QStringLiteral("Address"),
                          QStringLiteral("Zip"), QStringLiteral("Email"), QStringLiteral("Http"),
                          QStringLiteral("Fax"), QStringLiteral("Mobile"), QStringLiteral("Class"),
                          QStringLiteral("ClassName"), QStringLiteral("CardMemo")});
        BulkInsert notes(
            db, QStringLiteral("NoteCard"),
            {QStringLiteral("Note_date"), QStringLiteral("Note_Txt"), QStringLiteral("Card_ID")});
        // The root class name is converted to UTF-8 once, rather than for every card.
        const QByteArray rootClassName = kRootClassName.toUtf8();
        Batch batch;
        // The columns of a batch come in the order asked for above.
        const auto bindCard = [&](EngineStatement& card, qsizetype row, int first) {
            // first is this row's parameter offset, and positions are 1-based. With first 0, ID
            // binds at 1, the texts at 2–11, Class at 12, ClassName at 13 and CardMemo at 14,
            // matching the NameCard column list above.
            card.bind(first + 1, asNumber(batch, present(batch, row, 0, id), id));
            for (qsizetype i = 0; i < textFields.size(); ++i) {
                const QString& field = textFields.at(i);
                bindText(card, first + int(i) + 2, batch, present(batch, row, int(i) + 1, field), field);
            }
            card.bindInteger(first + 12, 0);
            card.bindText(first + 13, rootClassName);
            // The memo is batch column textFields.size() + 1, that is 11.
            bindText(card, first + 14, batch, present(batch, row, int(textFields.size()) + 1, memo), memo);
        };
        const auto bindNote = [&](EngineStatement& note, qsizetype row, int first) {
            // The note columns come in the order asked of the feed (date, text, card), which
            // matches the NoteCard insert order.
            note.bind(first + 1, asDateTime(batch, present(batch, row, 0, date), date));
            bindText(note, first + 2, batch, present(batch, row, 1, text), text);
            // The card's number, written out or not, stored as the number it names.
            note.bind(first + 3, asNumber(batch, present(batch, row, 2, cardId), cardId));
        };
        // One batch object is refilled on each pass. The lambdas capture it by reference, so they
        // always read the current rows.
        while (feed.next(batch)) {
            if (batch.table() == 0) {
                cards.write(batch.rows(), bindCard);
                // The counts grow only after a write returns, so on failure they are never
                // returned anyway.
                result.cards += int(batch.rows());
            } else {
                notes.write(batch.rows(), bindNote);
                result.notes += int(batch.rows());
            }
        }
        // The offer of the import ends with the import itself: stored together, a program stopped
        // after this never offers the same cards again, and a failed import keeps the offer.
        m_cards.exec(
            QStringLiteral("update UserName set Regchk = 0 where rowid = (select min(rowid) from UserName)"));
    });
    // The counts reach the caller only once the transaction has completed without raising.
    return result;
}

} // namespace zanvoro
