#pragma once

#include "ExportRowSource.h"

#include <QList>

namespace zanvoro {

class SqlDataset;

// The rows of a dataset for an export, read by position from the first to the last. The dataset's
// current row does not move, so a grid on it keeps its place; rows come from the dataset's block
// reads, so memory stays flat however long the list.
class DatasetRowSource : public ExportRowSource {
public:
    // fields: the dataset's field number behind each exported column, -1 for a column without one.
    // No dataset, or a closed one, has no rows.
    DatasetRowSource(const SqlDataset* dataset, QList<int> fields);

    int rowCount() const override { return m_count; }
    bool nextRow() override;
    QString text(int column) const override;
    QVariant value(int column) const override;

private:
    const SqlDataset* m_dataset;
    QList<int> m_fields;
    int m_count = 0;
    int m_row = -1;
};

} // namespace zanvoro
