#pragma once

#include "ExportRowSource.h"

#include <QList>
#include <memory>

namespace zanvoro {

class DatasetScan;
class SqlDataset;

// The rows of a dataset for an export, read by position from the first to the last. The dataset's
// current row does not move, so a grid on it keeps its place; each row is read from the engine
// when its turn comes (DatasetScan), so memory stays flat however long the list.
class DatasetRowSource : public ExportRowSource {
public:
    // fields: the dataset's field number behind each exported column, -1 for a column without one.
    // No dataset, or a closed one, has no rows.
    DatasetRowSource(const SqlDataset* dataset, QList<int> fields);
    ~DatasetRowSource() override;

    int rowCount() const override { return m_count; }
    bool nextRow() override;
    QString text(int column) const override;
    QVariant value(int column) const override;

private:
    // The present row's value for a column; none for a column without a field.
    const QVariant* present(int column) const;

    const SqlDataset* m_dataset;
    QList<int> m_fields;
    QList<int> m_slots;                  // each column's place among the values read, -1 for none
    std::unique_ptr<DatasetScan> m_scan; // the present row's values
    int m_count = 0;
    int m_row = -1;
};

} // namespace zanvoro
