#pragma once

#include "DbConnection.h"

#include <QList>
#include <atomic>
#include <functional>

namespace zanvoro {

// Why the cards of a group are probably one person, strongest first.
enum class DuplicateReason {
    // The same name and the same telephone, mobile or fax number (any of them against any other),
    // or the same e-mail address.
    NameAndContact,
    // The same mobile number or e-mail address under names that differ only in blanks, full-width
    // forms or letter case.
    ContactUnderSimilarName,
    // The same name and the same company.
    NameAndCompany,
};

// Cards linked by one reason, by their numbers in ascending order.
struct DuplicateGroup {
    DuplicateReason reason;
    QList<qint64> cards;

    bool operator==(const DuplicateGroup&) const = default;
};

// Finds the groups of cards that are probably one person. Values are compared as ContactKey gives
// them: "无" and empty are no value, a number by its digits, an address without letter case,
// full-width forms folded. Two cards that share a key of a reason are linked, and the cards linked
// with each other by one reason, however indirectly, are a group. A group every card of which is
// already in one group of a stronger reason is left out, as it tells nothing new.
//
// The cards are read in blocks within one read transaction, so the groups show the cards as they
// were at one moment; memory holds a few numbers for each card, not the cards. Works on any thread,
// on a connection made on that thread.
class DuplicateFinder {
public:
    // Called after each block: the cards read so far and the cards there are.
    using Progress = std::function<void(qint64 done, qint64 total)>;

    // The groups, strongest reason first, then by their lowest card number. Gives no group when
    // `cancel` is set before the end. Raises DbError.
    static QList<DuplicateGroup> find(DbConnection& connection, const Progress& progress = {},
                                      const std::atomic_bool* cancel = nullptr);
};

} // namespace zanvoro
