#include "DBGrid.h"

#include "ErrorDisplay.h"
#include "MessageBoxes.h"
#include "SqlDataset.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTimer>

namespace zanvoro {

DBGrid::DBGrid(QWidget* parent)
    : QTableView(parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setWordWrap(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setMinimumSectionSize(8);
    QHeaderView* indicator = verticalHeader();
    indicator->setSectionResizeMode(QHeaderView::Fixed);
    indicator->setDefaultSectionSize(fontMetrics().height() + 4);
    indicator->setFixedWidth(14);
    indicator->setDefaultAlignment(Qt::AlignCenter);
    indicator->setHighlightSections(false);
    // The title row, the row indicator and the corner between them are the grid's too: a
    // double-click there counts as one on the grid.
    for (QWidget* part : {horizontalHeader()->viewport(), indicator->viewport()})
        part->installEventFilter(this);
    for (QAbstractButton* corner : findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        corner->installEventFilter(this);
}

bool DBGrid::eventFilter(QObject* watched, QEvent* event) {
    const bool edge = watched == horizontalHeader()->viewport() || watched == verticalHeader()->viewport() ||
                      (qobject_cast<QAbstractButton*>(watched) && watched->parent() == this);
    if (edge && event->type() == QEvent::MouseButtonDblClick)
        Q_EMIT dblClick();
    return QTableView::eventFilter(watched, event);
}

void DBGrid::bind(SqlDataset* dataset, QList<DatasetModel::Column> columns) {
    m_dataset = dataset;
    m_model = new DatasetModel(dataset, std::move(columns), this);
    setModel(m_model);
    for (int i = 0; i < m_model->columns().size(); ++i)
        setColumnWidth(i, m_model->columns().at(i).width);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { onCurrentRowChanged(current); });
    // Connected after the model, so that the model has taken in a reset or a removal first.
    connect(dataset, &SqlDataset::currentChanged, this, &DBGrid::showDatasetRow);
    connect(dataset, &SqlDataset::reset, this, &DBGrid::showDatasetRow);
}

void DBGrid::showDatasetRow() {
    if (!m_dataset || m_following)
        return;
    const int row = m_dataset->currentRow();
    m_following = true;
    if (row >= 0 && row < m_model->rowCount()) {
        const int column = std::max(currentIndex().column(), 0);
        setCurrentIndex(m_model->index(row, column));
        scrollTo(m_model->index(row, column));
    } else {
        selectionModel()->clear();
    }
    m_following = false;
}

void DBGrid::onCurrentRowChanged(const QModelIndex& current) {
    if (m_following || !m_dataset || !current.isValid() || current.row() == m_dataset->currentRow())
        return;
    m_following = true;
    ErrorDisplay::guard([this, row = current.row()] { m_dataset->moveTo(row); });
    m_following = false;
    if (current.row() != m_dataset->currentRow())
        showDatasetRow(); // the move was refused: show where the dataset stands
}

void DBGrid::commitData(QWidget* editor) {
    const QModelIndex cell = currentIndex();
    m_model->setHoldRefusal(true);
    QTableView::commitData(editor);
    const std::optional<QString> refusal = m_model->takeRefusal();
    m_model->setHoldRefusal(false);
    if (refusal)
        m_refusal = Refusal{cell, editor->property("text").toString(), *refusal};
}

void DBGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    if (!m_refusal) {
        QTableView::closeEditor(editor, hint);
        return;
    }
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint); // stay on the refused cell
    // The message waits until the editor is gone, so that its box taking the focus cannot commit
    // the editor a second time.
    QTimer::singleShot(0, this, [this, refusal = *std::exchange(m_refusal, std::nullopt)] {
        ErrorDisplay::show(refusal.message);
        if (!refusal.cell.isValid())
            return;
        setFocus(Qt::OtherFocusReason);
        setCurrentIndex(refusal.cell);
        edit(refusal.cell);
        QWidget* reopened = QApplication::focusWidget();
        if (reopened && isAncestorOf(reopened))
            reopened->setProperty("text", refusal.typed);
    });
}

void DBGrid::mousePressEvent(QMouseEvent* event) {
    QTableView::mousePressEvent(event);
    if (!m_dataset || !m_dataset->isActive())
        return;
    const int row = m_dataset->currentRow();
    const QModelIndexList selected = selectionModel()->selectedRows();
    if (row >= 0 && (selected.size() != 1 || selected.first().row() != row || currentIndex().row() != row))
        showDatasetRow();
}

void DBGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    Q_EMIT dblClick();
}

void DBGrid::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier) {
        if (m_deleteAllowed)
            confirmDelete();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void DBGrid::confirmDelete() {
    if (!m_dataset || !m_dataset->isActive() ||
        (m_dataset->isEmpty() && m_dataset->state() != SqlDataset::State::Insert))
        return;
    // The row asked about is held by its key: while the question is open, the dataset may be
    // opened anew or moved (a search's answer arriving, say).
    const bool appending = m_dataset->state() == SqlDataset::State::Insert;
    const qint64 key = appending ? 0 : m_dataset->currentKey();
    if (MessageBoxes::show(this, QStringLiteral("Delete record?"), QStringLiteral("Confirm"),
                           QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    ErrorDisplay::guard([this, appending, key] {
        if (appending) {
            // A new row not yet stored is dropped, and only while it is still pending.
            if (m_dataset->state() == SqlDataset::State::Insert)
                m_dataset->cancel();
        } else if (m_deleteHandler) {
            m_deleteHandler(key);
        } else {
            m_dataset->removeKey(key);
        }
    });
}

void DBGrid::setEditable(bool editable) {
    m_model->setEditable(editable);
    setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked
                             : QAbstractItemView::NoEditTriggers);
    setDeleteAllowed(editable);
}

void DBGrid::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    // An open cell editor holds the focus while the user types: the row is still being worked on.
    // So does a message box or another window taking the activation for a moment.
    if (state() == QAbstractItemView::EditingState || !m_dataset || m_refusal ||
        event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    if (m_dataset->state() == SqlDataset::State::Insert && !m_dataset->isModified())
        m_dataset->cancel();
}

} // namespace zanvoro
