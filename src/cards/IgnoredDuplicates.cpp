/*
 * Stores the sets of cards marked as not duplicates as comma-joined id lists, one row per set, and
 * filters found groups against them. read and add work through the caller's connection, each in a
 * transaction of its own. shown changes nothing stored and needs every marked list sorted, which
 * read and add both do.
 */
#include "IgnoredDuplicates.h"

#include "CardDatabase.h"
#include "DbConnection.h"

#include <QHash>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>

namespace zanvoro {

QList<QList<qint64>> IgnoredDuplicates::read(DbConnection& connection) {
    const CardDatabase::LaterTable table = CardDatabase::ignoredDuplicates();
    QList<QList<qint64>> marked;
    connection.transaction([&] {
        // The table exists only after the first mark, so a file without it gives no marked groups
        // rather than an error.
        if (connection
                .scalar(QStringLiteral(
                            "select count(*) from sqlite_master where type = 'table' and name = :Name"),
                        {{QStringLiteral("Name"), table.name}})
                .toLongLong() == 0)
            return;
        QSqlQuery rows = connection.run(QStringLiteral("select Cards from ") + table.name);
        while (rows.next()) {
            QList<qint64> cards;
            for (const QString& number : rows.value(0).toString().split(QLatin1Char(','), Qt::SkipEmptyParts))
                cards.append(number.toLongLong());
            std::sort(cards.begin(), cards.end());
            marked.append(cards);
        }
    });
    return marked;
}

void IgnoredDuplicates::add(DbConnection& connection, QList<qint64> cards) {
    // Sorting and dropping repeats makes one set of cards always give the same text: 7,3,7 becomes
    // "3,7".
    std::sort(cards.begin(), cards.end());
    cards.erase(std::unique(cards.begin(), cards.end()), cards.end());
    QStringList numbers;
    for (const qint64 card : cards)
        numbers.append(QString::number(card));
    const CardDatabase::LaterTable table = CardDatabase::ignoredDuplicates();
    connection.transaction([&] {
        connection.exec(table.statement);
        connection.exec(QStringLiteral("insert or ignore into %1 (Cards) values (:Cards)").arg(table.name),
                        {{QStringLiteral("Cards"), numbers.join(QLatin1Char(','))}});
    });
}

QList<DuplicateGroup> IgnoredDuplicates::shown(const QList<DuplicateGroup>& groups,
                                               const QList<QList<qint64>>& marked) {
    if (marked.isEmpty())
        return groups;
    // The marked groups each card lies in.
    QHash<qint64, QList<qsizetype>> markedWith;
    for (qsizetype m = 0; m < marked.size(); ++m)
        for (const qint64 card : marked[m])
            markedWith[card].append(m);
    QList<DuplicateGroup> shown;
    for (const DuplicateGroup& group : groups) {
        // Only marked groups holding the group's first card can hold all of its cards, so only
        // those are tested. Example: with {1,2,3} marked, {1,3} is hidden and {1,4} is shown.
        const QList<qsizetype> candidates = markedWith.value(group.cards.constFirst());
        const bool hidden = std::any_of(candidates.begin(), candidates.end(), [&](qsizetype m) {
            return std::all_of(group.cards.begin(), group.cards.end(), [&](qint64 card) {
                return std::binary_search(marked[m].begin(), marked[m].end(), card);
            });
        });
        if (!hidden)
            shown.append(group);
    }
    return shown;
}

} // namespace zanvoro
