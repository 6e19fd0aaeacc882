#pragma once

#include "FieldType.h"
#include "RowCache.h"
#include "SqlField.h"
#include "StatementShape.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <memory>
#include <vector>

namespace zanvoro {

class BackgroundKeys;
class DbConnection;

// A result set with a current row, the one data-access object every window uses: a statement or
// a table, navigation, strict field reads, editing with post and cancel, named parameters,
// refresh, and an optional master link (a detail that follows its master's current row).
//
// A one-table query ("select ... from T where ... order by ...") is opened by reading the row keys
// of the whole result only; rows are read on demand, a block at a time, and a bounded number of
// blocks is kept. Other statements are read whole and cannot be edited.
//
// With setFirstKeys(n), open() reads the keys of the first n rows only and the whole key list on
// a worker thread; the rows come in when it is read (rowsAppended). Views draw what is known
// (knownRowCount); everything else sees the whole result at once: recordCount(), last(), moving
// beyond the rows known, edits and deletes wait for the rest of the keys.
class SqlDataset : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };

    explicit SqlDataset(DbConnection& connection, QObject* parent = nullptr);
    ~SqlDataset() override;

    // The statement; setting it closes the dataset and forgets the parameters.
    void setSql(const QString& sql);
    const QString& sql() const { return m_sql; }
    // A named parameter (":Name" or "Name") of the statement, bound when it runs.
    void setParam(const QString& name, const QVariant& value);
    // The whole of one table ("select * from <table>"), in the engine's order.
    void setTable(const QString& table);
    // Show only the rows whose detailField equals masterField of master's current row; rows
    // appended here get that value. A master move first stores or drops a pending row here.
    void setMasterLink(SqlDataset* master, const QString& masterField, const QString& detailField);

    // open() of a one-table statement reads this many keys before it returns and the rest on a
    // worker thread; 0 (the default): every key before it returns.
    void setFirstKeys(int rows) { m_firstKeys = rows; }
    void open();
    // Opens a one-table statement with its answer given: the row keys it would read, in its order
    // (for a caller that found them another way). Rows are read on demand as after open(); a
    // refresh runs the statement itself.
    void openWithKeys(std::vector<qint64> keys);
    void close();
    // Goes up with every opening: tells whether the dataset was opened again since a moment.
    quint64 openCount() const { return m_openCount; }
    bool isActive() const { return m_state != State::Inactive; }
    // Runs the statement as one that returns no rows; gives the number of rows affected.
    int execSql();

    void first();
    void next();
    void prior();
    void last();
    void moveTo(int row);
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty() const { return m_keys.empty(); }
    // The rows of the result; waits for keys still being read.
    int recordCount() const;
    // The rows whose keys are read so far, without waiting: what a view can show now.
    int knownRowCount() const { return static_cast<int>(m_keys.size()); }
    // False while the keys after the first rows are still being read.
    bool allKeysRead() const { return !m_restOfKeys; }
    // 1-based number of the current row; -1 when there is none (empty, or a row being appended).
    int recNo() const;
    // 0-based position of the current row; recordCount() while a row is being appended.
    int currentRow() const { return m_current; }

    const QStringList& fieldNames() const { return m_fields; }
    int fieldIndex(const QString& name) const;
    FieldType fieldType(int column) const { return m_types.at(column); }
    // Raises DbError when the dataset has no such field.
    SqlField fieldByName(const QString& name);
    QVariant currentValue(int column) const;
    // Any row's value (the pending one for a row being edited); raises DbError on engine errors.
    QVariant value(int row, int column) const;
    // As value(), for views: engine errors give an invalid value instead.
    QVariant displayValue(int row, int column) const noexcept;

    State state() const { return m_state; }
    bool isModified() const { return m_modified; }
    void edit();
    void append();
    void remove();
    // Deletes the table's row of this key, whether or not the dataset still shows it; a row it
    // shows leaves it, and the current row stays on its card where that is another one.
    void removeKey(qint64 key);
    // The row key of the current row (its position in the result for a statement read whole).
    qint64 currentKey() const;
    void post();
    void cancel();
    // Stores a modified pending row, drops an untouched one.
    void checkBrowseMode();
    // Runs the statement again; the current row stays on the same key where it still exists.
    void refresh();
    // The same, with the statement's answer given (its row keys in its order, found another way).
    void refreshWithKeys(std::vector<qint64> keys);
    void setFieldValue(int column, const QVariant& value);

Q_SIGNALS:
    void reset();
    void currentChanged(int row);
    void rowChanged(int row);
    void rowAboutToBeInserted(int row);
    void rowInserted(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    void stateChanged(SqlDataset::State state);
    // A row of the table was stored (updated or inserted) or deleted through this dataset.
    void rowWritten(qint64 key);
    // The keys read after the first rows came: rows first..last were added at the end.
    void rowsAboutToBeAppended(int first, int last);
    void rowsAppended();

private:
    friend class DatasetScan; // reads the key list and the statement's shape

    void requireActive() const;
    void requireCurrent() const;
    void openWith(std::vector<qint64>* keys);
    void readRestOfKeys();
    void completeKeys();
    void dropRestOfKeys();
    void refreshWith(std::vector<qint64>* keys);
    void loadKeys();
    void loadFields();
    void loadAllRows();
    const Row& rowAt(int row) const;
    void setCurrent(int row, bool bof, bool eof);
    void setState(State state);
    void onMasterMoved();
    QString statementToRun() const;
    void postUpdate();
    void postInsert();

    DbConnection& m_connection;
    QString m_sql;
    QVariantMap m_params;
    StatementShape m_shape;
    QString m_table;
    QPointer<SqlDataset> m_master;
    QString m_masterField;
    QString m_detailField;

    QStringList m_fields;
    std::vector<FieldType> m_types;
    std::vector<qint64> m_keys;
    std::vector<Row> m_allRows; // statements without row keys are read whole
    mutable RowCache m_cache;

    State m_state = State::Inactive;
    int m_current = -1;
    bool m_bof = true;
    bool m_eof = true;
    Row m_buffer;
    std::vector<bool> m_changed;
    bool m_modified = false;
    int m_returnRow = -1; // where an append that is cancelled goes back to
    quint64 m_openCount = 0;
    int m_firstKeys = 0;
    std::unique_ptr<BackgroundKeys> m_restOfKeys; // the whole key list being read after open()
};

} // namespace zanvoro
