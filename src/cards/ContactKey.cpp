/*
 * Brings names, phone numbers and e-mail addresses to normal forms and builds from them a card's
 * keys for matching duplicates. Every form is empty for a blank or "无" value. keys pairs the name
 * with each number or address.
 */
#include "ContactKey.h"

namespace zanvoro {
namespace {

bool holds(const QString& text) {
    return !text.trimmed().isEmpty() && text.trimmed() != QStringLiteral("无");
}

// Full-width forms (and the ideographic space) as their plain forms. ASCII and the common CJK
// ideographs are their own compatibility forms, so most texts need no work.
QString folded(const QString& text) {
    // Only a character outside ASCII and U+4E00 to U+9FFF causes NFKC, which is then applied to
    // the whole text.
    for (const QChar c : text)
        if (c.unicode() >= 0x80 && (c.unicode() < 0x4E00 || c.unicode() > 0x9FFF))
            return text.normalized(QString::NormalizationForm_KC);
    return text;
}

} // namespace

QString ContactKey::text(const QString& text) {
    return holds(text) ? folded(text).trimmed() : QString();
}

QString ContactKey::name(const QString& text) {
    if (!holds(text))
        return {};
    QString out;
    for (const QChar c : folded(text))
        if (!c.isSpace())
            out += c;
    return out.toCaseFolded();
}

QString ContactKey::phone(const QString& text) {
    if (!holds(text))
        return {};
    QString number = folded(text).trimmed();
    // For "+86 10 6234 5678" the prefix goes, leaving "1062345678". "010-62345678" gives
    // "01062345678" and then loses its leading 0, so both give the same key.
    if (number.startsWith(QLatin1String("+86")))
        number.remove(0, 3);
    else if (number.startsWith(QLatin1String("0086")))
        number.remove(0, 4);
    QString digits;
    for (const QChar c : number)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    if (digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    return digits;
}

QString ContactKey::email(const QString& text) {
    if (!holds(text))
        return {};
    return folded(text).trimmed().toCaseFolded();
}

QStringList ContactKey::keys(const CardRecord& card) {
    const QString who = name(card.name);
    if (who.isEmpty())
        return {};
    QStringList keys;
    auto add = [&keys, &who](const char* kind, const QString& value) {
        // U+001F keeps the name apart from the kind. Equal office and mobile numbers give one key,
        // and an empty value gives none.
        const QString key = who + QChar(0x1F) + QLatin1String(kind) + value;
        if (!value.isEmpty() && !keys.contains(key))
            keys.append(key);
    };
    add("tel:", phone(card.telephone));
    add("tel:", phone(card.mobile));
    add("mail:", email(card.email));
    return keys;
}

} // namespace zanvoro
