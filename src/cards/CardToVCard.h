#pragma once

#include "CardRecord.h"
#include "VCardWriter.h"

#include <QByteArrayView>
#include <array>
#include <span>

namespace zanvoro {

// A card's values as UTF-8, as the export reads them from the engine without making a CardRecord.
struct CardBytes {
    struct Note {
        QByteArrayView date; // as stored
        QByteArrayView text;
    };

    std::array<QByteArrayView, 11> fields; // in CardRecord::textColumns() order
    bool inClass = false;                  // false: the card is under the root
    QByteArrayView classPath;              // the class names below the root, as ClassPath joins them
    std::span<const Note> notes;
};

// Writes a card as one vCard: FN and N from the name, ORG, TITLE, a TEL for each of the office
// telephone, mobile and fax, EMAIL, URL, ADR (street and postal code), NOTE from the remark,
// CATEGORIES the class path (ClassPath: names joined by "/", a "/" in a name escaped), each dated note as
// X-ZANVORO-NOTE with its date as DATE, and the UID. A field that is empty or "无" (the placeholder of an
// empty field) is left out.
class CardToVCard {
public:
    struct Options {
        bool datedNotes = true; // X-ZANVORO-NOTE
        bool remark = true;     // NOTE
    };

    static void write(VCardWriter& writer, const CardRecord& card, const QString& uid);
    static void write(VCardWriter& writer, const CardRecord& card, const QString& uid, Options options);
    // The same for a card read as UTF-8, with its UID as UTF-8.
    static void write(VCardWriter& writer, const CardBytes& card, QByteArrayView uid);
    static void write(VCardWriter& writer, const CardBytes& card, QByteArrayView uid, Options options);

    // Whether a field holds something to write: not blank, and not "无".
    static bool holds(const QString& field);
    static bool holds(QByteArrayView utf8);
};

} // namespace zanvoro
