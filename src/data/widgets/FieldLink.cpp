/*
 * Links a control to one named field: bind subscribes to the dataset's reset, move, row change and
 * state signals and calls the control's callback on each, while text reads the current value and
 * modify writes one back. The field's position is looked up by name on every use, so it follows a
 * dataset that reopens with different columns.
 */
#include "FieldLink.h"

#include "FieldType.h"
#include "SqlDataset.h"

namespace zanvoro {

FieldLink::FieldLink(QObject* parent, std::function<void()> onChanged)
    : QObject(parent)
    , m_onChanged(std::move(onChanged)) {}

void FieldLink::bind(SqlDataset* dataset, const QString& field) {
    // Dropping the old dataset's connections keeps a rebound link from calling back for two
    // datasets.
    if (m_dataset)
        disconnect(m_dataset, nullptr, this, nullptr);
    m_dataset = dataset;
    m_field = field;
    const auto changed = [this] { m_onChanged(); };
    connect(dataset, &SqlDataset::reset, this, changed);
    connect(dataset, &SqlDataset::currentChanged, this, changed);
    // A change to any other row leaves the shown value alone, so the callback is skipped.
    connect(dataset, &SqlDataset::rowChanged, this, [this](int row) {
        if (m_dataset && row == m_dataset->currentRow())
            m_onChanged();
    });
    connect(dataset, &SqlDataset::stateChanged, this, changed);
    m_onChanged();
}

int FieldLink::column() const {
    return m_dataset && m_dataset->isActive() ? m_dataset->fieldIndex(m_field) : -1;
}

QString FieldLink::text() const {
    const int col = column();
    if (col < 0 || m_dataset->currentRow() < 0)
        return {};
    QVariant value;
    try {
        value = m_dataset->currentValue(col);
    } catch (...) {
        return {};
    }
    if (value.isNull())
        return {};
    try {
        return FieldConvert::toText(value, m_dataset->fieldType(col), m_field);
    } catch (...) {
        return value.toString();
    }
}

bool FieldLink::canModify() const {
    if (column() < 0)
        return false;
    const auto state = m_dataset->state();
    return state == SqlDataset::State::Insert || state == SqlDataset::State::Edit ||
           (state == SqlDataset::State::Browse && !m_dataset->isEmpty());
}

void FieldLink::modify(const QString& text) {
    if (!canModify())
        return;
    // A Browse row with data is switched to Edit before storing; Insert and Edit rows take the
    // value as they are.
    if (m_dataset->state() == SqlDataset::State::Browse)
        m_dataset->edit();
    m_dataset->setFieldValue(column(), text);
}

} // namespace zanvoro
