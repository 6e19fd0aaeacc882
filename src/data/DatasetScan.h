#pragma once

#include <QList>
#include <QVariant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace zanvoro {

class SqlDataset;

// One pass over a dataset's rows, for an export: the chosen fields of each row read straight from
// the engine with one prepared statement, nothing cached, so a pass over a million rows holds one
// row at a time. Every value is the one SqlDataset::value gives for that row and field: a row
// being edited gives its pending values, a row deleted since the dataset opened gives nulls, and a
// dataset read whole is read from memory.
class DatasetScan {
public:
    // fields: the dataset's field numbers to read, in the order values() gives them.
    DatasetScan(const SqlDataset& dataset, QList<int> fields);
    ~DatasetScan();
    DatasetScan(const DatasetScan&) = delete;
    DatasetScan& operator=(const DatasetScan&) = delete;

    // Reads one row (0-based position) into values(); raises DbError on an engine error.
    void read(int row);
    const std::vector<QVariant>& values() const { return m_values; }

private:
    void prepare();
    // Puts the statement on the row with this key; false when there is none.
    bool seek(qint64 key);
    void step();
    QVariant columnValue(int column, int row, int field) const;

    const SqlDataset& m_dataset;
    QList<int> m_fields;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_statement = nullptr;
    bool m_onRow = false; // the statement stands on a row, whose key is m_cursorKey
    qint64 m_cursorKey = 0;
    bool m_allColumns = false; // the statement reads only the fields asked for, in their order
    bool m_reading = false;    // a read transaction of the scan's own is open
    std::vector<QVariant> m_values;
};

} // namespace zanvoro
