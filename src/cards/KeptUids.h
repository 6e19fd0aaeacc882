#pragma once

#include "DbConnection.h"
#include "EngineStatement.h"

#include <QByteArrayView>

namespace zanvoro {

// The UIDs that other programs (a phone) or other card databases gave the cards imported from
// them, so that the next import of their files knows those cards by UID, even where the card has
// changed since, and an export gives the card back under the UID it came with. A card keeps one
// UID, the first; it counts only while the card has the name it came with (a deleted card's number
// comes back for the next new card). Kept in a table made when first needed.
class KeptUids {
public:
    static bool exist(DbConnection& connection);
    // Makes the table where missing, in a transaction of its own (before the import's).
    static void make(DbConnection& connection);
    // The rows as NumberedRows reads them: card, UID, name, in card order from a number on.
    static QString rowsFrom();

    // For writing within the caller's transaction; the table must exist.
    explicit KeptUids(DbConnection& connection);
    // Keeps the UID of the card; a UID kept earlier stays while the card's name is the one it came
    // with.
    void keep(qint64 card, QByteArrayView uid, QByteArrayView name);

private:
    EngineStatement m_insert;
};

} // namespace zanvoro
