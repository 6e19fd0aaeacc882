/*
 * Builds the side-by-side merge view of a group of duplicate cards and turns the user's picks back
 * into a MergeChoice. read() loads each distinct card with its current class, then points every
 * row, and the kept card, at cards that match CardMerge's proposal. choose() and keep() move those
 * indices, and choice() copies each row's picked value into the result. The index of a row in
 * rows() is its index in m_chosen too.
 */
#include "MergeSheet.h"

#include "ClassPathTable.h"
#include "StoredCards.h"

#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

namespace zanvoro {

const QList<MergeSheet::Row>& MergeSheet::rows() {
    // Built once on first call. The last row has a null field and stands for the class, which is
    // read from Card rather than from CardRecord.
    static const QList<Row> rows{
        {QStringLiteral("姓名"), &CardRecord::name},
        {QStringLiteral("职称"), &CardRecord::post},
        {QStringLiteral("公司名称"), &CardRecord::company},
        {QStringLiteral("联系电话"), &CardRecord::telephone},
        {QStringLiteral("手机号码"), &CardRecord::mobile},
        {QStringLiteral("传真号码"), &CardRecord::fax},
        {QStringLiteral("Email地址"), &CardRecord::email},
        {QStringLiteral("邮编"), &CardRecord::zip},
        {QStringLiteral("网址"), &CardRecord::http},
        {QStringLiteral("联系地址"), &CardRecord::address},
        {QStringLiteral("名片备注"), &CardRecord::cardMemo},
        {QStringLiteral("类别"), nullptr},
    };
    return rows;
}

MergeSheet MergeSheet::read(DbConnection& connection, const QList<qint64>& cards) {
    MergeSheet sheet;
    const MergeChoice proposal = CardMerge::proposal(connection, cards);
    connection.transaction([&] {
        StoredCards stored(connection);
        QList<qint64> numbers = cards;
        std::sort(numbers.begin(), numbers.end());
        // Sorting and then unique drops repeated numbers, so a card listed twice gets one column.
        numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
        for (const qint64 number : numbers) {
            Card card;
            card.record = stored.read(number);
            // The root's name is the default and is replaced only when the join finds the card's
            // class. A card whose class row is gone keeps classId 0 and the root name.
            card.className = ClassPathTable::rootName();
            QSqlQuery classOf = connection.run(
                QStringLiteral(
                    "select ClassSet.ID, ClassSet.Name from NameCard join ClassSet on ClassSet.ID = "
                    "NameCard.Class where NameCard.ID = :ID"),
                {{QStringLiteral("ID"), number}});
            if (classOf.next()) {
                card.classId = classOf.value(0).toLongLong();
                card.className = classOf.value(1).toString();
            }
            sheet.m_cards.append(card);
        }
        // Each row starts on the highest card holding the value proposed.
        for (const Row& row : rows()) {
            // When no card holds the proposed value, the row falls back to the last card, which
            // after the sort has the highest number.
            int chosen = int(sheet.m_cards.size()) - 1;
            for (int c = chosen; c >= 0; --c) {
                const Card& card = sheet.m_cards[c];
                // Example: with cards 3, 7 and 9, where 7 and 9 hold the proposed company, the
                // scan down from index 2 stops at once on 9.
                if (row.field ? card.record.*row.field == proposal.fields.*row.field
                              : card.classId == proposal.classId) {
                    chosen = c;
                    break;
                }
            }
            sheet.m_chosen.append(chosen);
        }
        // In the same way the last card stays unless some card's number equals the proposal's kept
        // number.
        sheet.m_kept = int(sheet.m_cards.size()) - 1;
        for (int c = 0; c < sheet.m_cards.size(); ++c)
            if (sheet.m_cards[c].record.id == proposal.kept)
                sheet.m_kept = c;
    });
    return sheet;
}

QList<qint64> MergeSheet::numbers() const {
    QList<qint64> numbers;
    for (const Card& card : m_cards)
        numbers.append(card.record.id);
    return numbers;
}

QString MergeSheet::value(int row, int card) const {
    const Row& shown = rows().at(row);
    const Card& which = m_cards.at(card);
    return shown.field ? which.record.*shown.field : which.className;
}

MergeChoice MergeSheet::choice() const {
    MergeChoice choice;
    choice.kept = m_cards.at(m_kept).record.id;
    for (int row = 0; row < rows().size(); ++row) {
        const Row& shown = rows().at(row);
        // Each row takes its value from its own chosen card, so the result can mix fields of
        // several cards while keeping the number of m_kept.
        const Card& from = m_cards.at(m_chosen.at(row));
        if (shown.field)
            choice.fields.*shown.field = from.record.*shown.field;
        else
            choice.classId = from.classId;
    }
    return choice;
}

} // namespace zanvoro
