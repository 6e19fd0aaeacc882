/*
 * Shows an import's planned cards as a flat table of file, line, a few fields, class path and
 * match text. Each value is read from the plan only when the view asks for it.
 */
#include "PlannedCardsModel.h"

namespace zanvoro {
namespace {

// The enum order gives both the column numbers and the index into headerData's titles, and
// ColumnCount ends the list.
enum Column { File, Line, Name, Company, Mobile, Class, Match, ColumnCount };
// The card's fields in CardRecord::textColumns() order.
constexpr std::size_t kName = 0;
constexpr std::size_t kCompany = 1;
constexpr std::size_t kMobile = 9;

} // namespace

PlannedCardsModel::PlannedCardsModel(const VCardImport& import, QObject* parent)
    : QAbstractTableModel(parent)
    , m_import(import) {}

int PlannedCardsModel::rowCount(const QModelIndex& parent) const {
    // A flat table: any valid parent has no children.
    return parent.isValid() ? 0 : int(m_import.cardCount());
}

int PlannedCardsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QString PlannedCardsModel::matchText(const PlannedCard& card) {
    switch (card.match) {
    case PlannedCard::Match::None:
        return QStringLiteral("新名片");
    case PlannedCard::Match::Uid:
        return QStringLiteral("已有名片%1：UID和姓名相同").arg(card.existing);
    case PlannedCard::Match::Contact:
        return QStringLiteral("已有名片%1：姓名和电话、手机或Email相同").arg(card.existing);
    case PlannedCard::Match::Same:
        return QStringLiteral("已有名片%1：各项内容相同").arg(card.existing);
    case PlannedCard::Match::Earlier:
        // earlier is zero-based, so the card at place 0 is shown as the first.
        return QStringLiteral("同前面的第%1张名片").arg(card.earlier + 1);
    }
    return {};
}

QVariant PlannedCardsModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    // Only the rows in view are asked for: each value is made as it is shown.
    const PlannedCards& plan = m_import.plan();
    const qsizetype row = index.row();
    switch (index.column()) {
    case File:
        // File, line and match come from the import's PlannedCard. The text columns are decoded
        // from the plan's UTF-8 on each call.
        return m_import.card(row).file;
    case Line:
        return m_import.card(row).line;
    case Name:
        return QString::fromUtf8(plan.field(row, kName));
    case Company:
        return QString::fromUtf8(plan.field(row, kCompany));
    case Mobile:
        return QString::fromUtf8(plan.field(row, kMobile));
    case Class:
        return QString::fromUtf8(plan.classPath(row));
    case Match:
        return matchText(m_import.card(row));
    default:
        return {};
    }
}

QVariant PlannedCardsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    static const char* const titles[ColumnCount] = {"文件", "行",   "姓名",      "公司名称",
                                                    "手机", "分类", "与已有名片"};
    // A section outside the columns gives an empty QVariant.
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(titles[section]) : QVariant();
}

} // namespace zanvoro
