#pragma once

#include "DatasetModel.h"

#include <QTableView>
#include <functional>
#include <optional>

namespace zanvoro {

class SqlDataset;

// A grid over a dataset: title row, row indicator, whole-row selection that follows the
// dataset's current row both ways, and Ctrl+Delete with the confirmation "Delete record?".
class DBGrid : public QTableView {
    Q_OBJECT
public:
    explicit DBGrid(QWidget* parent = nullptr);

    void bind(SqlDataset* dataset, QList<DatasetModel::Column> columns);
    DatasetModel* datasetModel() const { return m_model; }
    SqlDataset* dataset() const { return m_dataset; }

    // Whether cells may be typed into (and Ctrl+Delete deletes).
    void setEditable(bool editable);
    // Whether Ctrl+Delete deletes; the handler replaces the dataset's own delete. Either deletes
    // the row that was current when the question was asked (the handler gets its row key),
    // whatever the dataset showed by the time it was answered.
    void setDeleteAllowed(bool allowed) { m_deleteAllowed = allowed; }
    void setDeleteHandler(std::function<void(qint64 key)> handler) { m_deleteHandler = std::move(handler); }

Q_SIGNALS:
    // A double-click anywhere in the grid: on a cell or not, on the title row, the row indicator
    // or the corner between them.
    void dblClick();

protected:
    // A typed value the dataset refuses (a date that cannot be read, say) is shown once the
    // editor has closed, and the cell opens again with the text as typed: the row stays in
    // editing and nothing typed is lost.
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Moving the dataset can add or drop rows (an untouched new row goes) while the press is
    // still selecting: afterwards the highlight is put back on the dataset's current row.
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // A new row left untouched is dropped when the focus leaves the grid.
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showDatasetRow();
    void onCurrentRowChanged(const QModelIndex& current);
    void confirmDelete();

    SqlDataset* m_dataset = nullptr;
    DatasetModel* m_model = nullptr;
    bool m_following = false;
    bool m_deleteAllowed = true;
    struct Refusal {
        QPersistentModelIndex cell;
        QString typed;
        QString message;
    };
    std::optional<Refusal> m_refusal;
    std::function<void(qint64 key)> m_deleteHandler;
};

} // namespace zanvoro
