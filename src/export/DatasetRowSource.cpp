#include "DatasetRowSource.h"

#include "DbError.h"
#include "FieldType.h"
#include "SqlDataset.h"

namespace zanvoro {

DatasetRowSource::DatasetRowSource(const SqlDataset* dataset, QList<int> fields)
    : m_dataset(dataset)
    , m_fields(std::move(fields))
    , m_count(dataset && dataset->isActive() ? dataset->recordCount() : 0) {}

bool DatasetRowSource::nextRow() {
    if (m_row < m_count)
        ++m_row;
    return m_row < m_count;
}

QVariant DatasetRowSource::value(int column) const {
    const int field = m_fields.value(column, -1);
    if (field < 0)
        return {};
    return m_dataset->value(m_row, field);
}

QString DatasetRowSource::text(int column) const {
    const QVariant stored = value(column);
    if (stored.isNull())
        return {};
    const int field = m_fields.at(column);
    try {
        return FieldConvert::toText(stored, m_dataset->fieldType(field), m_dataset->fieldNames().at(field));
    } catch (const ConversionError&) {
        return stored.toString(); // as the grid shows it
    }
}

} // namespace zanvoro
