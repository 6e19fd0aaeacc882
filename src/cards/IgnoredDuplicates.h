#pragma once

#include "DuplicateFinder.h"

#include <QList>

namespace zanvoro {

class DbConnection;

// The groups of cards the user marked as not duplicates (忽略), kept in the card database itself
// (CardDatabase::ignoredDuplicates, made when the first group is marked), so that they travel with
// a backup and go with the cards at an initialisation.
//
// A group found later is hidden when all its cards lie in one marked group: the same cards, or
// some of them once others were merged or removed. A card added to such a group shows it again,
// as that card is news.
class IgnoredDuplicates {
public:
    // The marked groups, each its card numbers in ascending order; none in a file without the
    // table. Raises DbError.
    static QList<QList<qint64>> read(DbConnection& connection);
    // Marks the cards as not duplicates of each other, in one transaction. Raises DbError.
    static void add(DbConnection& connection, QList<qint64> cards);
    // The groups that are not hidden by the marked ones, in their order.
    static QList<DuplicateGroup> shown(const QList<DuplicateGroup>& groups,
                                       const QList<QList<qint64>>& marked);
};

} // namespace zanvoro
