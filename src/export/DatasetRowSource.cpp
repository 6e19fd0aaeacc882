/*
 * Serves a dataset's rows to an export by position. The constructor maps each exported column to a
 * slot among the fields it asks a DatasetScan to read. nextRow has the scan load the next row, and
 * value and text find a column's slot in the scan's values.
 */
#include "DatasetRowSource.h"

#include "DatasetScan.h"
#include "DbError.h"
#include "FieldType.h"
#include "SqlDataset.h"

namespace zanvoro {

DatasetRowSource::DatasetRowSource(const SqlDataset* dataset, QList<int> fields)
    : m_dataset(dataset)
    , m_fields(std::move(fields))
    , m_count(dataset && dataset->isActive() ? dataset->recordCount() : 0) {
    // An empty or closed dataset gets no slots and no scan. present then returns nothing, since no
    // row ever becomes current.
    if (m_count == 0)
        return;
    // Columns {3, -1, 5} read fields {3, 5} and get slots {0, -1, 1}.
    QList<int> read;
    for (int field : std::as_const(m_fields)) {
        m_slots.append(field < 0 ? -1 : static_cast<int>(read.size()));
        if (field >= 0)
            read.append(field);
    }
    m_scan = std::make_unique<DatasetScan>(*m_dataset, read);
}

DatasetRowSource::~DatasetRowSource() = default;

bool DatasetRowSource::nextRow() {
    // The row stops at m_count, so every call after the end keeps returning false.
    if (m_row < m_count)
        ++m_row;
    if (m_row >= m_count)
        return false;
    m_scan->read(m_row);
    return true;
}

QVariant DatasetRowSource::value(int column) const {
    const QVariant* stored = present(column);
    return stored ? *stored : QVariant();
}

QString DatasetRowSource::text(int column) const {
    const QVariant* stored = present(column);
    if (!stored || stored->isNull())
        return {};
    const int field = m_fields.at(column);
    const FieldType type = m_dataset->fieldType(field);
    if (type == FieldType::Text && stored->typeId() == QMetaType::QString)
        return *static_cast<const QString*>(stored->constData()); // as stored, as the grid shows it
    try {
        return FieldConvert::toText(*stored, type, m_dataset->fieldNames().at(field));
    } catch (const ConversionError&) {
        return stored->toString(); // as the grid shows it
    }
}

const QVariant* DatasetRowSource::present(int column) const {
    const int slot = m_slots.value(column, -1);
    if (slot < 0 || m_row < 0 || m_row >= m_count)
        return nullptr;
    return &m_scan->values().at(static_cast<std::size_t>(slot));
}

} // namespace zanvoro
