/*
 * Presents a DuplicateSearchResult as a flat four-column table (names, card count, card numbers,
 * reason) and edits it as the window merges or marks groups. setResult and replaceGroups swap the
 * data inside a model reset, so every view rereads all rows. merged and ignored both end in
 * replaceGroups. The row numbers they take are indexes into the current group list, and each reset
 * renumbers that list.
 */
#include "DuplicateGroupsModel.h"

#include "IgnoredDuplicates.h"

#include <QStringList>
#include <algorithm>

namespace zanvoro {
namespace {

// kColumns stays last, so it counts the columns and columnCount follows any column added before
// it.
enum Column { kNames, kCount, kNumbers, kReason, kColumns };

} // namespace

DuplicateGroupsModel::DuplicateGroupsModel(QObject* parent)
    : QAbstractTableModel(parent) {}

void DuplicateGroupsModel::setResult(DuplicateSearchResult result) {
    beginResetModel();
    m_result = std::move(result);
    endResetModel();
}

QString DuplicateGroupsModel::reasonText(DuplicateReason reason) {
    switch (reason) {
    case DuplicateReason::NameAndContact:
        return QStringLiteral("姓名相同，电话号码或Email地址也相同");
    case DuplicateReason::ContactUnderSimilarName:
        return QStringLiteral("手机号码或Email地址相同，姓名只差空格、全角或大小写");
    case DuplicateReason::NameAndCompany:
        return QStringLiteral("姓名相同，公司名称也相同");
    }
    return {};
}

void DuplicateGroupsModel::replaceGroups(QList<DuplicateGroup> groups) {
    beginResetModel();
    m_result.groups = std::move(groups);
    endResetModel();
}

// Other groups are rewritten rather than just kept: each card of the merged group becomes `kept`,
// then sorting and std::unique fold repeats. Example: merging the row {1,2,3} into 1 turns {3,7}
// into {1,7}, which stays. It turns {2,3} into {1}, which is dropped.
void DuplicateGroupsModel::merged(int row, qint64 kept, const QString& name) {
    const QList<qint64> removed = m_result.groups.at(row).cards;
    QList<DuplicateGroup> groups;
    for (int r = 0; r < m_result.groups.size(); ++r) {
        if (r == row)
            continue;
        DuplicateGroup group = m_result.groups.at(r);
        for (qint64& card : group.cards)
            if (removed.contains(card))
                card = kept;
        std::sort(group.cards.begin(), group.cards.end());
        group.cards.erase(std::unique(group.cards.begin(), group.cards.end()), group.cards.end());
        if (group.cards.size() > 1)
            groups.append(group);
    }
    // The name is stored under `kept` because the groups that remain may now list that card.
    m_result.names.insert(kept, name);
    replaceGroups(groups);
}

void DuplicateGroupsModel::ignored(int row) {
    // The group's own cards form the one marked group. IgnoredDuplicates::shown binary-searches
    // them, so they must be in ascending order.
    const QList<qint64> marked = m_result.groups.at(row).cards;
    replaceGroups(IgnoredDuplicates::shown(m_result.groups, {marked}));
}

int DuplicateGroupsModel::rowCount(const QModelIndex& parent) const {
    // A valid parent asks for children of a cell, and a flat table has none.
    return parent.isValid() ? 0 : int(m_result.groups.size());
}

int DuplicateGroupsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant DuplicateGroupsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    const DuplicateGroup& group = m_result.groups.at(index.row());
    switch (index.column()) {
    case kNames: {
        QStringList names;
        for (const qint64 card : group.cards) {
            // A card missing from the names gives an empty name, and equal names are listed once.
            const QString name = m_result.names.value(card);
            if (!names.contains(name))
                names.append(name);
        }
        return names.join(QStringLiteral(" / "));
    }
    case kCount:
        return QString::number(group.cards.size());
    case kNumbers: {
        QStringList numbers;
        for (const qint64 card : group.cards)
            numbers.append(QString::number(card));
        return numbers.join(QStringLiteral("、"));
    }
    case kReason:
        return reasonText(group.reason);
    }
    return {};
}

QVariant DuplicateGroupsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case kNames:
        return QStringLiteral("姓名");
    case kCount:
        return QStringLiteral("张数");
    case kNumbers:
        return QStringLiteral("名片编号");
    case kReason:
        return QStringLiteral("可能重复的理由");
    }
    return {};
}

} // namespace zanvoro
