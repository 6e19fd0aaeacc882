#pragma once

#include "CardRecord.h"
#include "VCard.h"
#include "VCardBytes.h"

#include <QString>
#include <QStringList>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace zanvoro {

// A card made from a vCard, with the vCard's UID and what was noticed on the way.
struct ImportedCard {
    CardRecord card;
    QString uid;
    int line = 0;         // the line of the vCard's BEGIN
    QStringList problems; // for the user to see; the card is still made
};

// The same as UTF-8, as the import keeps its cards; one is filled card after card, so its buffers
// are made once.
struct ImportedCardBytes {
    std::array<std::string, 11> fields; // in CardRecord::textColumns() order
    std::string classPath;              // the class names below the root, as ClassPath joins them
    std::vector<std::pair<std::string, std::string>> notes; // date as stored (empty: none), text
    std::string uid;
    int line = 0;
    QStringList problems;
};

// Makes a card of a vCard. Each of the card's fields takes the first value of its kind: the
// office telephone a TEL of type work (else the first other TEL that is neither mobile, fax nor
// pager), the mobile a TEL of type cell, the fax a TEL of type fax, the address and postal code an
// ADR of type work (else the first), the class the first category that names one. Every further
// TEL, EMAIL, URL, ADR, ORG and TITLE is added to the remark as a line of its own, and the further
// categories as one line, so nothing is lost; properties the card has no place for (PHOTO,
// BDAY ...) are passed over. A field the vCard does not fill gets "无", as a new card's
// empty fields do. The name is FN, else N, else (a company's own card) ORG; a vCard with none of
// them has a problem.
class VCardToCard {
public:
    static ImportedCard convert(const VCard& vcard);
    // The same on a card read as UTF-8, without making any text for the values.
    static void convert(const VCardBytes& vcard, ImportedCardBytes& card);
};

} // namespace zanvoro
