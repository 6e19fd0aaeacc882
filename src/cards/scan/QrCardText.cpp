/*
 * Turns the bytes of a QR code into a card. The bytes are read as UTF-8, or as GB18030 when they
 * are not valid UTF-8, and the text then goes by its first word either to the vCard reader or to
 * the MECARD splitter; any other text holds no card. A vCard is read and converted whole, then
 * cleared of its "无" placeholders, its class, notes and id. A MECARD fills the record field by
 * field, where the first value of a kind is kept and further numbers and e-mails go to the memo.
 */
#include "QrCardText.h"

#include "AppError.h"
#include "CardNumbers.h"
#include "ScanText.h"
#include "VCardReader.h"
#include "VCardToCard.h"

#include <QBuffer>
#include <QStringDecoder>

namespace zanvoro {
namespace {

QString decoded(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    // Where the platform has no GB18030 codec, the UTF-8 reading is kept, replacement characters
    // and all.
    QStringDecoder gb18030("GB18030");
    return gb18030.isValid() ? QString(gb18030.decode(bytes)) : text;
}

// The MECARD's fields, "KEY:value;" each, with \ escaping : ; , and itself.
QList<std::pair<QString, QString>> meCardFields(QStringView body) {
    // Example: "N:Li,Wei;TEL:12\;3;;" gives ("N", "Li,Wei") and ("TEL", "12;3"). A ':' inside a
    // value and a backslash in a key stay as they are, and a field with no ':' is dropped.
    QList<std::pair<QString, QString>> fields;
    QString key;
    QString value;
    bool inValue = false;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body.at(i);
        if (inValue && c == QLatin1Char('\\') && i + 1 < body.size()) {
            value.append(body.at(++i));
        } else if (!inValue && c == QLatin1Char(':')) {
            inValue = true;
        } else if (c == QLatin1Char(';')) {
            if (inValue)
                fields.append({key.trimmed().toUpper(), value.trimmed()});
            key.clear();
            value.clear();
            inValue = false;
        } else {
            (inValue ? value : key).append(c);
        }
    }
    // The last field may lack its closing ';'.
    if (inValue)
        fields.append({key.trimmed().toUpper(), value.trimmed()});
    return fields;
}

// The first value of a kind wins, and later ones are dropped.
void takeFirst(QString& field, const QString& value) {
    if (field.isEmpty())
        field = value;
}

void addToMemo(CardRecord& card, const QString& line) {
    if (line.isEmpty())
        return;
    if (!card.cardMemo.isEmpty())
        card.cardMemo.append(QStringLiteral("\r\n"));
    card.cardMemo.append(line);
}

} // namespace

std::optional<CardRecord> QrCardText::card(const QByteArray& bytes) {
    const QString text = decoded(bytes).trimmed();
    // The vCard reader is given UTF-8 whichever encoding the code was in.
    if (text.startsWith(QLatin1String("BEGIN:VCARD"), Qt::CaseInsensitive))
        return fromVCard(text.toUtf8());
    if (text.startsWith(QLatin1String("MECARD:"), Qt::CaseInsensitive))
        return fromMeCard(text);
    return std::nullopt;
}

std::optional<CardRecord> QrCardText::fromVCard(const QByteArray& bytes) {
    // QBuffer wants a non-const array, hence the copy.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    // A vCard the reader cannot read throws AppError, which counts as no card.
    try {
        VCardReader reader(buffer);
        const std::optional<VCard> vcard = reader.next();
        if (!vcard)
            return std::nullopt;
        CardRecord card = VCardToCard::convert(*vcard).card;
        // The dialog shows a field the code does not have as empty, as for a card being typed.
        for (const CardRecord::Column& column : CardRecord::textColumns())
            if (card.*column.field == QStringLiteral("无"))
                (card.*column.field).clear();
        card.classPath.clear();
        card.notes.clear();
        card.id = 0;
        return card;
    } catch (const AppError&) {
        return std::nullopt;
    }
}

std::optional<CardRecord> QrCardText::fromMeCard(const QString& text) {
    CardRecord card;
    // mid(7) skips the seven characters of "MECARD:", matched in any case.
    for (const auto& [key, value] : meCardFields(QStringView(text).mid(7))) {
        if (value.isEmpty())
            continue;
        if (key == QLatin1String("N")) {
            const qsizetype comma = value.indexOf(QLatin1Char(','));
            if (comma < 0) {
                takeFirst(card.name, value);
            } else {
                // "Wang,Xiaoming" becomes "Xiaoming Wang". "王,小明" becomes "王小明", because Chinese
                // keeps the family name first with no space.
                const QString family = value.left(comma).trimmed();
                const QString given = value.mid(comma + 1).trimmed();
                const bool chinese = ScanText::hasHan(family + given);
                takeFirst(card.name,
                          chinese ? family + given : QString(given + QLatin1Char(' ') + family).trimmed());
            }
        } else if (key == QLatin1String("TEL")) {
            // A second number of the same kind, mobile or not, goes to the memo instead of being
            // lost.
            QString& field = CardNumbers::isMobile(value) ? card.mobile : card.telephone;
            if (field.isEmpty())
                field = value;
            else
                addToMemo(card, value);
        } else if (key == QLatin1String("EMAIL")) {
            if (card.email.isEmpty())
                card.email = value;
            else
                addToMemo(card, value);
        } else if (key == QLatin1String("URL")) {
            takeFirst(card.http, value);
        } else if (key == QLatin1String("ADR")) {
            takeFirst(card.address, value);
        } else if (key == QLatin1String("ORG")) {
            takeFirst(card.company, value);
        } else if (key == QLatin1String("TITLE")) {
            takeFirst(card.post, value);
        } else if (key == QLatin1String("NOTE")) {
            addToMemo(card, value);
        }
    }
    // A MECARD with no non-empty field it knows gives no card.
    if (card == CardRecord())
        return std::nullopt;
    return card;
}

} // namespace zanvoro
