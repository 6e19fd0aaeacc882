#pragma once

#include "DuplicateSearch.h"

#include <QAbstractTableModel>

namespace zanvoro {

// The groups of duplicate cards as the window lists them: the names, how many cards, their
// numbers and the reason. Follows the merges and marks made in the window.
class DuplicateGroupsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DuplicateGroupsModel(QObject* parent = nullptr);

    void setResult(DuplicateSearchResult result);
    const DuplicateGroup& group(int row) const { return m_result.groups.at(row); }

    // The cards of the group were made one card, `kept`, under `name`: the group goes, and in the
    // others the removed cards are that card now (a group left with one card goes too).
    void merged(int row, qint64 kept, const QString& name);
    // The group was marked as not duplicates: it goes, with every other group it hides.
    void ignored(int row);

    static QString reasonText(DuplicateReason reason);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void replaceGroups(QList<DuplicateGroup> groups);

    DuplicateSearchResult m_result;
};

} // namespace zanvoro
