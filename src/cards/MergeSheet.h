#pragma once

#include "CardMerge.h"

#include <QList>
#include <QString>

namespace zanvoro {

// The cards of one group of duplicates side by side, field by field, with the value the user chose
// of each field, the class and the card that stays: what the merge window shows and changes,
// without the window. It starts from CardMerge's proposal.
class MergeSheet {
public:
    struct Card {
        CardRecord record;  // its fields and notes (the class path is not used)
        qint64 classId = 0; // the root when its class was deleted since
        QString className;  // as the class table names it now
    };
    // A row of the sheet: a field of the cards, or (field null) their class.
    struct Row {
        QString title;
        QString CardRecord::*field;
    };

    // The rows in the order the card list shows the fields: name, title, company, ... the remark,
    // then the class.
    static const QList<Row>& rows();

    // Reads the cards, in ascending order of their numbers. Raises AppError when one is gone, DbError.
    static MergeSheet read(DbConnection& connection, const QList<qint64>& cards);

    const QList<Card>& cards() const { return m_cards; }
    QList<qint64> numbers() const;
    // What the card at index `card` holds in the row.
    QString value(int row, int card) const;
    // The card whose value of the row is chosen.
    int chosen(int row) const { return m_chosen.at(row); }
    void choose(int row, int card) { m_chosen[row] = card; }
    // The card that stays (its number is kept; the others are removed).
    int kept() const { return m_kept; }
    void keep(int card) { m_kept = card; }

    // The choice to merge with.
    MergeChoice choice() const;

private:
    QList<Card> m_cards;
    QList<int> m_chosen;
    int m_kept = 0;
};

} // namespace zanvoro
