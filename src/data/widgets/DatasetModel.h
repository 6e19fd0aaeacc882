#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>

#include "SqlDataset.h"

namespace zanvoro {

// Shows a dataset in a grid: one grid column per listed field, rows read on demand. The vertical
// header is the row indicator: "▶" on the current row, "*" on a row being appended.
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString field;
        QString title;
        int width = 64;
    };

    DatasetModel(SqlDataset* dataset, QList<Column> columns, QObject* parent = nullptr);

    const QList<Column>& columns() const { return m_columns; }
    // The background of a row that the grid paints itself (given the 0-based row).
    void setRowBackground(std::function<QVariant(int row)> background) {
        m_rowBackground = std::move(background);
    }
    SqlDataset* dataset() const { return m_dataset; }

    // Whether cells may be typed into; a typed value puts its row into editing.
    void setEditable(bool editable) { m_editable = editable; }
    bool isEditable() const { return m_editable; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A value the dataset refuses is shown by the general error display, or, while refusals are
    // held, kept for takeRefusal() (for a grid whose cell editor must close first).
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    void setHoldRefusal(bool hold);
    std::optional<QString> takeRefusal();

    // The text a cell shows: dates in the system's format, nulls as nothing.
    QString cellText(int row, int column) const;

private:
    int fieldColumn(int column) const;
    void rebindFields();

    QPointer<SqlDataset> m_dataset;
    QList<Column> m_columns;
    QList<int> m_fieldColumns;
    std::function<QVariant(int)> m_rowBackground;
    int m_indicatorRow = -1;
    bool m_editable = false;
    bool m_holdRefusal = false;
    std::optional<QString> m_refusal;
};

} // namespace zanvoro
