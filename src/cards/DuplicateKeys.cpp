/*
 * Turns a card's stored fields into the text keys that cards are grouped by. Each reason pairs one
 * form of the name with one contact value or the company.
 */
#include "DuplicateKeys.h"

#include "ContactKey.h"

namespace zanvoro {

void DuplicateKeys::of(const Fields& card, const Sink& add) {
    const QString exactName = ContactKey::text(card.name);
    if (exactName.isEmpty())
        return;
    const QString looseName = ContactKey::name(card.name);
    const QString mail = ContactKey::email(card.email);
    const QString cell = ContactKey::phone(card.mobile);
    // U+001F divides the name part from the kind and the value. A key reads as the exact name, the
    // separator, "tel:", then the digits.
    const QChar separator(0x1F);
    auto key = [&](DuplicateReason reason, const QString& who, QLatin1StringView kind, const QString& value) {
        if (!value.isEmpty())
            add(reason, who + separator + kind + value);
    };
    // A number is a number whichever field holds it: the telephone, mobile and fax compare alike.
    const QLatin1StringView number("tel:");
    const QLatin1StringView address("mail:");
    key(DuplicateReason::NameAndContact, exactName, number, ContactKey::phone(card.telephone));
    key(DuplicateReason::NameAndContact, exactName, number, cell);
    key(DuplicateReason::NameAndContact, exactName, number, ContactKey::phone(card.fax));
    key(DuplicateReason::NameAndContact, exactName, address, mail);
    // Under the loose name only the mobile and the e-mail count; the telephone and fax link cards
    // only under the exact name.
    key(DuplicateReason::ContactUnderSimilarName, looseName, number, cell);
    key(DuplicateReason::ContactUnderSimilarName, looseName, address, mail);
    key(DuplicateReason::NameAndCompany, exactName, QLatin1StringView("org:"),
        ContactKey::text(card.company));
}

} // namespace zanvoro
