/*
 * Adapts a SqlDataset to a Qt table model by relaying the dataset's reset, insert, removal, append
 * and change signals as the matching model notifications, so attached views stay in step. Grid
 * columns map to dataset fields through m_fieldColumns, rebuilt at each reset because a reopened
 * dataset may hold its fields elsewhere. Cells show text from FieldConvert; edits go through
 * setData, which moves the dataset, starts editing and stores the value, either showing a failure
 * at once or holding it for the caller to collect with takeRefusal.
 */
#include "DatasetModel.h"

#include "ErrorDisplay.h"
#include "FieldType.h"
#include "SqlDataset.h"

#include <utility>

namespace zanvoro {

DatasetModel::DatasetModel(SqlDataset* dataset, QList<Column> columns, QObject* parent)
    : QAbstractTableModel(parent)
    , m_dataset(dataset)
    , m_columns(std::move(columns)) {
    // beginResetModel comes before rebindFields so that views stop reading cells while field
    // positions are replaced.
    connect(dataset, &SqlDataset::reset, this, [this] {
        beginResetModel();
        rebindFields();
        endResetModel();
    });
    connect(dataset, &SqlDataset::rowChanged, this, [this](int row) {
        if (row >= 0)
            Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    // Each about-to signal opens a begin call that the following done signal closes, so the
    // dataset must send them in pairs.
    connect(dataset, &SqlDataset::rowAboutToBeInserted, this,
            [this](int row) { beginInsertRows({}, row, row); });
    connect(dataset, &SqlDataset::rowInserted, this, [this] { endInsertRows(); });
    connect(dataset, &SqlDataset::rowAboutToBeRemoved, this,
            [this](int row) { beginRemoveRows({}, row, row); });
    connect(dataset, &SqlDataset::rowRemoved, this, [this] { endRemoveRows(); });
    connect(dataset, &SqlDataset::rowsAboutToBeAppended, this,
            [this](int first, int last) { beginInsertRows({}, first, last); });
    connect(dataset, &SqlDataset::rowsAppended, this, [this] { endInsertRows(); });
    // Both the row losing the indicator and the row gaining it are repainted: moving from row 3 to
    // row 5 refreshes sections 3 and 5. A row of -1, or one past a shrunken count, is skipped.
    connect(dataset, &SqlDataset::currentChanged, this, [this](int row) {
        const int old = std::exchange(m_indicatorRow, row);
        if (old >= 0 && old < rowCount())
            Q_EMIT headerDataChanged(Qt::Vertical, old, old);
        if (row >= 0 && row < rowCount())
            Q_EMIT headerDataChanged(Qt::Vertical, row, row);
    });
    // A state change switches the current row's mark between "▶" and "*", so only that section
    // needs refreshing.
    connect(dataset, &SqlDataset::stateChanged, this, [this] {
        if (m_indicatorRow >= 0 && m_indicatorRow < rowCount())
            Q_EMIT headerDataChanged(Qt::Vertical, m_indicatorRow, m_indicatorRow);
    });
    rebindFields();
}

void DatasetModel::rebindFields() {
    m_fieldColumns.clear();
    for (const Column& column : m_columns)
        m_fieldColumns.append(m_dataset && m_dataset->isActive() ? m_dataset->fieldIndex(column.field) : -1);
}

int DatasetModel::fieldColumn(int column) const {
    return m_fieldColumns.value(column, -1);
}

// An insert in progress adds one row after the known rows: 20 known rows in Insert state give 21.
int DatasetModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !m_dataset || !m_dataset->isActive())
        return 0;
    const bool appending = m_dataset->state() == SqlDataset::State::Insert;
    return m_dataset->knownRowCount() + (appending ? 1 : 0);
}

int DatasetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QString DatasetModel::cellText(int row, int column) const {
    const int field = fieldColumn(column);
    if (field < 0 || !m_dataset)
        return {};
    const QVariant value = m_dataset->displayValue(row, field);
    if (value.isNull())
        return {};
    // A value the converter rejects is still shown, as its plain string form, so one bad cell
    // cannot stop the grid painting.
    try {
        return FieldConvert::toText(value, m_dataset->fieldType(field), m_dataset->fieldNames().at(field));
    } catch (...) {
        return value.toString();
    }
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return cellText(index.row(), index.column());
    if (role == Qt::BackgroundRole && m_rowBackground)
        return m_rowBackground(index.row());
    return {};
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section < m_columns.size() ? m_columns.at(section).title : QString();
    // Every section but the current row's shows an empty indicator.
    if (!m_dataset || section != m_dataset->currentRow())
        return QString();
    return m_dataset->state() == SqlDataset::State::Insert ? QStringLiteral("*") : QStringLiteral("▶");
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (m_editable && fieldColumn(index.column()) >= 0)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !m_editable || !m_dataset || fieldColumn(index.column()) < 0)
        return false;
    // Returning true for an unchanged value keeps the editor from treating the commit as failed
    // while the row stays in Browse.
    if (value.toString() == cellText(index.row(), index.column()))
        return true; // nothing typed: the row is not put into editing
    const auto store = [this, &index, &value] {
        // The edited row need not be the current one, so the dataset moves there first; a move
        // that throws ends the lambda before editing starts.
        if (index.row() != m_dataset->currentRow())
            m_dataset->moveTo(index.row());
        if (m_dataset->state() == SqlDataset::State::Browse)
            m_dataset->edit();
        m_dataset->setFieldValue(fieldColumn(index.column()), value);
    };
    if (!m_holdRefusal)
        return ErrorDisplay::guard(store);
    m_refusal = ErrorDisplay::capture(store);
    return !m_refusal;
}

// Either way any earlier refusal is dropped, so an old message cannot be taken with the next
// commit.
void DatasetModel::setHoldRefusal(bool hold) {
    m_holdRefusal = hold;
    m_refusal.reset();
}

std::optional<QString> DatasetModel::takeRefusal() {
    return std::exchange(m_refusal, std::nullopt);
}

} // namespace zanvoro
