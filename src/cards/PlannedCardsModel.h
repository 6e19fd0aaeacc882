#pragma once

#include "VCardImport.h"

#include <QAbstractTableModel>

namespace zanvoro {

// The cards an import found, as the preview lists them: where each was found, who it is, and
// which card it is taken to be. Read straight from the plan, so a file of a hundred thousand cards
// shows at once.
class PlannedCardsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    PlannedCardsModel(const VCardImport& import, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // What the preview says of a card's match.
    static QString matchText(const PlannedCard& card);

private:
    const VCardImport& m_import;
};

} // namespace zanvoro
