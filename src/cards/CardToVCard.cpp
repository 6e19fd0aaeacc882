/*
 * Writes one card as one vCard through VCardWriter. The CardRecord overloads turn every text
 * column and note into UTF-8 and pass them to the CardBytes overload as views into those buffers;
 * that overload does all the writing. The overloads without Options use the default Options. Each
 * property is framed by begin, value, escaped or raw content and end, all between one beginCard
 * and endCard.
 */
#include "CardToVCard.h"

#include "ClassPath.h"
#include "NoteDate.h"
#include "PersonName.h"
#include "Utf8Text.h"

#include <QChar>

namespace zanvoro {
namespace {

const QString kNone = QStringLiteral("无");
constexpr QByteArrayView kNoneUtf8("\xE6\x97\xA0");

// The fields are indexed by these, so they must name the columns in CardRecord::textColumns()
// order.
enum Field { Name, Company, Post, Telephone, Address, Zip, Email, Http, Fax, Mobile, CardMemo };

} // namespace

bool CardToVCard::holds(const QString& field) {
    return !field.trimmed().isEmpty() && field != kNone;
}

bool CardToVCard::holds(QByteArrayView utf8) {
    return utf8 != kNoneUtf8 && !Utf8Text::isBlank(utf8);
}

void CardToVCard::write(VCardWriter& writer, const CardRecord& card, const QString& uid) {
    write(writer, card, uid, Options{});
}

void CardToVCard::write(VCardWriter& writer, const CardRecord& card, const QString& uid, Options options) {
    // The views in bytes point into fields, classPath and noteTexts, which are locals and so
    // outlive the inner write call.
    std::array<QByteArray, 11> fields;
    CardBytes bytes;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        fields[i] = (card.*CardRecord::textColumns()[i].field).toUtf8();
        bytes.fields[i] = fields[i];
    }
    const QByteArray classPath = ClassPath::join(card.classPath);
    bytes.inClass = !card.classPath.isEmpty();
    bytes.classPath = classPath;
    QList<QByteArray> noteTexts;
    QList<CardBytes::Note> notes;
    // noteTexts holds each note's date and then its text, so entries i and i+1 make one note.
    for (const CardNote& note : card.notes) {
        noteTexts.append(note.date.toUtf8());
        noteTexts.append(note.text.toUtf8());
    }
    for (qsizetype i = 0; i < noteTexts.size(); i += 2)
        notes.append({noteTexts[i], noteTexts[i + 1]});
    bytes.notes = notes;
    write(writer, bytes, uid.toUtf8(), options);
}

void CardToVCard::write(VCardWriter& writer, const CardBytes& card, QByteArrayView uid) {
    write(writer, card, uid, Options{});
}

void CardToVCard::write(VCardWriter& writer, const CardBytes& card, QByteArrayView uid, Options options) {
    const auto& f = card.fields;
    const auto line = [&writer](QByteArrayView head, QByteArrayView value) {
        writer.begin(head);
        writer.value();
        writer.escaped(value);
        writer.end();
    };
    writer.beginCard();
    // FN and N are written even for an empty or "无" name, then with empty values, since vCard
    // requires FN.
    const QByteArrayView name = holds(f[Name]) ? f[Name] : QByteArrayView();
    line("FN", name);
    writer.begin("N");
    writer.value();
    // When splitChinese accepts the name, it gives the family name's length in bytes and the name
    // is cut there; otherwise PersonName::split parts it.
    if (qsizetype family = 0; PersonName::splitChinese(name, family)) {
        writer.escaped(name.first(family));
        writer.raw(";");
        writer.escaped(name.sliced(family));
    } else {
        const PersonName parts = PersonName::split(QString::fromUtf8(name));
        writer.escaped(parts.family.toUtf8());
        writer.raw(";");
        writer.escaped(parts.given.toUtf8());
    }
    // Closes the five N components: family;given;additional;prefixes;suffixes.
    writer.raw(";;;");
    writer.end();
    if (holds(f[Company]))
        line("ORG", f[Company]);
    if (holds(f[Post]))
        line("TITLE", f[Post]);
    if (holds(f[Telephone]))
        line("TEL;TYPE=work,voice", f[Telephone]);
    if (holds(f[Mobile]))
        line("TEL;TYPE=cell", f[Mobile]);
    if (holds(f[Fax]))
        line("TEL;TYPE=work,fax", f[Fax]);
    if (holds(f[Email]))
        line("EMAIL;TYPE=work", f[Email]);
    if (holds(f[Http]))
        line("URL", f[Http]);
    const bool address = holds(f[Address]);
    const bool zip = holds(f[Zip]);
    if (address || zip) {
        // ADR has seven components: the street goes in the third and the postal code in the sixth.
        // A card with only a zip writes ";;;;;zip;".
        writer.begin("ADR;TYPE=work");
        writer.value();
        writer.raw(";;");
        if (address)
            writer.escaped(f[Address]);
        writer.raw(";;;");
        if (zip)
            writer.escaped(f[Zip]);
        writer.raw(";");
        writer.end();
    }
    if (options.remark && holds(f[CardMemo]))
        line("NOTE", f[CardMemo]);
    if (card.inClass)
        line("CATEGORIES", card.classPath);
    if (options.datedNotes) {
        QByteArray date;
        for (const CardBytes::Note& note : card.notes) {
            writer.begin("X-ZANVORO-NOTE");
            // A note whose date NoteDate::toVCard gives as empty gets no DATE parameter, but the
            // note is still written.
            date = NoteDate::toVCard(note.date);
            if (!date.isEmpty())
                writer.parameter("DATE", date);
            writer.value();
            writer.escaped(note.text);
            writer.end();
        }
    }
    // An empty uid leaves the UID line out.
    if (!uid.isEmpty())
        line("UID", uid);
    writer.endCard();
}

} // namespace zanvoro
