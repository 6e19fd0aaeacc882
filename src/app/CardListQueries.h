#pragma once

#include <QList>
#include <QString>
#include <vector>

namespace zanvoro {

class SqlDataset;
class TDM;

// The statements of the main window's card list, and the deletion of a card. Typed values are
// bound as parameters, never pasted into a statement.
class CardListQueries {
public:
    // Every card, by number.
    static void showAll(SqlDataset& list);
    // The cards filed under any of the classes (a class and all classes below it). The keys are
    // bound as one value, so the statement works for a subtree of any size.
    static void showClasses(SqlDataset& list, const QList<int>& classKeys);
    // The cards whose column contains the text anywhere; "%" and "_" in the text are wildcards.
    static void quickSearch(SqlDataset& list, const QString& column, const QString& text);
    // The same list, its answer found beforehand (the keys of the cards, in number order).
    static void showSearchResult(SqlDataset& list, const QString& column, const QString& text,
                                 std::vector<qint64> keys);
    // The pattern quickSearch matches the column against.
    static QString searchPattern(const QString& text);
    // Deletes the card of this row key together with its notes, in one transaction, whether or
    // not the list still shows it (the list drops it where it does). It can be undone (撤销).
    static void deleteCard(TDM& dm, SqlDataset& list, qint64 key);
};

} // namespace zanvoro
