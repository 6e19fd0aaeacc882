#pragma once

#include "CardRecord.h"
#include "VCardWriter.h"

namespace zanvoro {

// Writes a card as one vCard: FN and N from the name, ORG, TITLE, a TEL for each of the office
// telephone, mobile and fax, EMAIL, URL, ADR (street and postal code), NOTE from the remark,
// CATEGORIES the class path joined by "/", each dated note as X-ZANVORO-NOTE with its date as
// DATE, and the UID. A field that is empty or "无" (the placeholder of an empty field) is left out.
class CardToVCard {
public:
    struct Options {
        bool datedNotes = true; // X-ZANVORO-NOTE
        bool remark = true;     // NOTE
    };

    static void write(VCardWriter& writer, const CardRecord& card, const QString& uid);
    static void write(VCardWriter& writer, const CardRecord& card, const QString& uid, Options options);

    // Whether a field holds something to write.
    static bool holds(const QString& field);
};

} // namespace zanvoro
