#include "CardToVCard.h"

#include "NoteDate.h"
#include "PersonName.h"

namespace zanvoro {
namespace {

const QString kNone = QStringLiteral("无");

VCardParameter type(std::initializer_list<const char*> values) {
    VCardParameter parameter{QStringLiteral("TYPE"), {}};
    for (const char* value : values)
        parameter.values.append(QString::fromLatin1(value));
    return parameter;
}

} // namespace

bool CardToVCard::holds(const QString& field) {
    return !field.trimmed().isEmpty() && field != kNone;
}

void CardToVCard::write(VCardWriter& writer, const CardRecord& card, const QString& uid) {
    write(writer, card, uid, Options{});
}

void CardToVCard::write(VCardWriter& writer, const CardRecord& card, const QString& uid, Options options) {
    writer.beginCard();
    const QString name = holds(card.name) ? card.name : QString();
    writer.addText(QStringLiteral("FN"), {}, name);
    const PersonName parts = PersonName::split(name);
    writer.addStructured(QStringLiteral("N"), {},
                         {parts.family, parts.given, QString(), QString(), QString()});
    if (holds(card.company))
        writer.addStructured(QStringLiteral("ORG"), {}, {card.company});
    if (holds(card.post))
        writer.addText(QStringLiteral("TITLE"), {}, card.post);
    if (holds(card.telephone))
        writer.addText(QStringLiteral("TEL"), {type({"work", "voice"})}, card.telephone);
    if (holds(card.mobile))
        writer.addText(QStringLiteral("TEL"), {type({"cell"})}, card.mobile);
    if (holds(card.fax))
        writer.addText(QStringLiteral("TEL"), {type({"work", "fax"})}, card.fax);
    if (holds(card.email))
        writer.addText(QStringLiteral("EMAIL"), {type({"work"})}, card.email);
    if (holds(card.http))
        writer.addText(QStringLiteral("URL"), {}, card.http);
    if (holds(card.address) || holds(card.zip))
        writer.addStructured(QStringLiteral("ADR"), {type({"work"})},
                             {QString(), QString(), holds(card.address) ? card.address : QString(), QString(),
                              QString(), holds(card.zip) ? card.zip : QString(), QString()});
    if (options.remark && holds(card.cardMemo))
        writer.addText(QStringLiteral("NOTE"), {}, card.cardMemo);
    if (!card.classPath.isEmpty())
        writer.addList(QStringLiteral("CATEGORIES"), {}, {card.classPath.join(QLatin1Char('/'))});
    if (options.datedNotes) {
        for (const CardNote& note : card.notes) {
            const QString date = NoteDate::toVCard(note.date);
            QList<VCardParameter> parameters;
            if (!date.isEmpty())
                parameters.append({QStringLiteral("DATE"), {date}});
            writer.addText(QStringLiteral("X-ZANVORO-NOTE"), parameters, note.text);
        }
    }
    if (!uid.isEmpty())
        writer.addText(QStringLiteral("UID"), {}, uid);
    writer.endCard();
}

} // namespace zanvoro
