#pragma once

#include "CardRecord.h"
#include "DbConnection.h"

#include <QList>

namespace zanvoro {

// What a merge of cards keeps: the card that stays (its number), the value of each field (the
// NameCard text fields of `fields`; its class path and notes are not used) and the class.
struct MergeChoice {
    qint64 kept = 0;
    CardRecord fields;
    qint64 classId = 0;
};

// Several cards of one person made one: the kept card takes the chosen values and class, every
// dated note of every card moves to it, and the other cards are removed.
class CardMerge {
public:
    // The choice offered first: the card of the highest number is kept, with its class (the root
    // when that class was deleted since); each field
    // is the value that is filled (neither empty nor "无"), of several the one of the card with the
    // highest number (the most recently added). Raises AppError when a card is gone.
    static MergeChoice proposal(DbConnection& connection, const QList<qint64>& cards);

    // Merges within one transaction on the connection given: all of it is stored or, at the first
    // error, none. Raises AppError when a card or the chosen class is gone (another window may
    // have removed it since the choice was made), DbError with the engine's text. It can be undone
    // (DbConnection::undoableTransaction).
    static void merge(DbConnection& connection, const QList<qint64>& cards, const MergeChoice& choice);
};

} // namespace zanvoro
