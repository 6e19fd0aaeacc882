/*
 * Implements a merge of cards in two steps that each run in one database transaction: proposal()
 * reads the chosen cards and suggests a kept card, class and field values, and merge() writes a
 * choice back. Both first pass the card numbers through existing(), so duplicates are dropped and
 * a deleted card stops the work with an AppError. merge() overwrites the kept card's class and
 * every text column, moves the other cards' notes to it, then deletes the other cards. Card
 * numbers are put into the SQL text as comma lists, while other values are bound as parameters.
 */
#include "CardMerge.h"

#include "AppError.h"
#include "CardToVCard.h"
#include "ClassPathTable.h"
#include "StoredCards.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <algorithm>

namespace zanvoro {
namespace {

// Joins the numbers for an "in (...)" clause; for example {3, 7} gives "3,7". Since they are
// qint64, only digits and minus signs reach the SQL text.
QString numberList(const QList<qint64>& cards) {
    QStringList numbers;
    for (const qint64 card : cards)
        numbers.append(QString::number(card));
    return numbers.join(QLatin1Char(','));
}

AppError cardsGone() {
    return AppError(QStringLiteral("要合并的名片已被删除，无法合并！"));
}

// The cards in ascending order, each once; refused when one of them is gone.
QList<qint64> existing(DbConnection& connection, QList<qint64> cards) {
    // Sorting and then removing duplicates makes the count match distinct cards. For example {7,
    // 3, 7} becomes {3, 7}, and the query must then find 2.
    std::sort(cards.begin(), cards.end());
    cards.erase(std::unique(cards.begin(), cards.end()), cards.end());
    const qint64 found =
        connection
            .scalar(QStringLiteral("select count(*) from NameCard where ID in (%1)").arg(numberList(cards)))
            .toLongLong();
    // A count below the list size means at least one of the cards is no longer in NameCard.
    if (found != cards.size())
        throw cardsGone();
    return cards;
}

} // namespace

MergeChoice CardMerge::proposal(DbConnection& connection, const QList<qint64>& cards) {
    MergeChoice choice;
    connection.transaction([&] {
        const QList<qint64> numbers = existing(connection, cards);
        // An empty list passes existing(), because a count of 0 equals a size of 0, so it is
        // refused here.
        if (numbers.isEmpty())
            throw cardsGone();
        QSqlQuery rows = connection.run(QStringLiteral("select ID, Class, %1 from NameCard where ID in (%2) "
                                                       "order by ID")
                                            .arg(StoredCards::textColumnList(), numberList(numbers)));
        // The rows come in ascending ID order, so kept and classId end as those of the
        // highest-numbered card. A later value replaces the chosen one when it holds something, or
        // when the chosen one does not.
        while (rows.next()) {
            choice.kept = rows.value(0).toLongLong();
            choice.classId = rows.value(1).toLongLong();
            // Columns 0 and 1 are ID and Class. The rest follow StoredCards::textColumnList(),
            // which must list the columns in the same order as CardRecord::textColumns().
            int i = 2;
            for (const CardRecord::Column& column : CardRecord::textColumns()) {
                const QString value = rows.value(i++).toString();
                QString& chosen = choice.fields.*column.field;
                if (CardToVCard::holds(value) || !CardToVCard::holds(chosen))
                    chosen = value;
            }
        }
        // A card keeps the number of a class deleted since, and is then listed under the root only:
        // so is the merged card.
        if (choice.classId != 0 && connection
                                       .scalar(QStringLiteral("select ID from ClassSet where ID = :ID"),
                                               {{QStringLiteral("ID"), choice.classId}})
                                       .isNull())
            choice.classId = 0;
    });
    return choice;
}

void CardMerge::merge(DbConnection& connection, const QList<qint64>& cards, const MergeChoice& choice) {
    connection.undoableTransaction([&] {
        const QList<qint64> numbers = existing(connection, cards);
        QList<qint64> others = numbers;
        // Fails when the kept card is not among the existing cards.
        if (!others.removeOne(choice.kept))
            throw cardsGone();
        // Class 0 is stored with the root's name. Any other class must still exist so that its
        // name can be copied into ClassName.
        QString className = ClassPathTable::rootName();
        if (choice.classId != 0) {
            const QVariant name =
                connection.scalar(QStringLiteral("select Name from ClassSet where ID = :ID"),
                                  {{QStringLiteral("ID"), choice.classId}});
            if (name.isNull())
                throw AppError(QStringLiteral("所选的名片分类已被删除，无法合并！"));
            className = name.toString();
        }
        QStringList set{QStringLiteral("Class = :Class"), QStringLiteral("ClassName = :ClassName")};
        QVariantMap params{{QStringLiteral("ID"), choice.kept},
                           {QStringLiteral("Class"), choice.classId},
                           {QStringLiteral("ClassName"), className}};
        for (const CardRecord::Column& column : CardRecord::textColumns()) {
            const QString name = QString::fromLatin1(column.name);
            set.append(name + QStringLiteral(" = :") + name);
            params.insert(name, choice.fields.*column.field);
        }
        connection.exec(
            QStringLiteral("update NameCard set %1 where ID = :ID").arg(set.join(QStringLiteral(", "))),
            params);
        // With a single card, only the update is needed.
        if (others.isEmpty())
            return;
        // The notes move to the kept card before the other cards are deleted, so none stay
        // pointing at a removed card.
        connection.exec(
            QStringLiteral("update NoteCard set Card_ID = :ID where Card_ID in (%1)").arg(numberList(others)),
            {{QStringLiteral("ID"), choice.kept}});
        connection.exec(QStringLiteral("delete from NameCard where ID in (%1)").arg(numberList(others)));
    });
}

} // namespace zanvoro
