/*
 * Runs a duplicate search over the database file in the background, lists the groups it finds, and
 * lets the user compare one group's cards side by side, pick values and the card to keep, then
 * merge or ignore the group. DuplicateSearch reports progress, finish and restart by signals;
 * showGroups moves its result into DuplicateGroupsModel, and a change of current row in the group
 * list opens that group by reading a MergeSheet into m_sheet. The comparison grid is rebuilt from
 * m_sheet by showSheet after every change, so m_sheet is the only state that clicks edit. After a
 * merge or ignore the model drops the row and afterGroupGone moves to the group that took its
 * place.
 */
#include "TfrmDuplicates.h"

#include "AppFonts.h"
#include "DuplicateGroupsModel.h"
#include "DuplicateSearch.h"
#include "ErrorDisplay.h"
#include "IgnoredDuplicates.h"
#include "MessageBoxes.h"
#include "ProgressLine.h"
#include "TDM.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zanvoro {
namespace {

// The sheet's rows after the fields and the class: the notes (all of them move) and the card kept.
int notesRow() {
    // The two extra rows follow the field rows of MergeSheet::rows(): with 10 field rows, the
    // notes row is 10, the kept row is 11, and the grid has 12 rows.
    return int(MergeSheet::rows().size());
}
int keptRow() {
    return notesRow() + 1;
}

} // namespace

TfrmDuplicates::TfrmDuplicates(TDM& dm, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_search(new DuplicateSearch(dm.databasePath(), this))
    , m_groups(new DuplicateGroupsModel(this)) {
    // buildWindow must run first, because the connections below use lvGroups, grdCards and the
    // buttons, which stay null until it creates them.
    buildWindow();
    // The model is set before selectionModel() is used below, because setting a model gives the
    // view a new selection model and a connection to the old one would never fire.
    lvGroups->setModel(m_groups);
    connect(m_search, &DuplicateSearch::progressed, this, &TfrmDuplicates::showProgress);
    connect(m_search, &DuplicateSearch::finished, this, &TfrmDuplicates::showGroups);
    // A search under way while the file was replaced starts again on the file put in its place.
    connect(m_search, &DuplicateSearch::restarted, this, &TfrmDuplicates::clearGroups);
    // An invalid current index, as after the model is emptied, opens no group: openGroup(-1)
    // empties the grid and disables 合并 and 忽略.
    connect(lvGroups->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { openGroup(current.isValid() ? current.row() : -1); });
    connect(grdCards, &QTableWidget::cellClicked, this, &TfrmDuplicates::sheetClicked);
    connect(btnMerge, &QPushButton::clicked, this, &TfrmDuplicates::mergeClick);
    connect(btnIgnore, &QPushButton::clicked, this, &TfrmDuplicates::ignoreClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    // The search starts as soon as the window is built.
    searchAgain();
}

TfrmDuplicates::~TfrmDuplicates() = default;

void TfrmDuplicates::buildWindow() {
    setWindowTitle(QStringLiteral("查找重复名片"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(AppFonts::song(13));
    resize(780, 660);
    auto* layout = new QVBoxLayout(this);

    m_progress = new ProgressLine(QStringLiteral("lblStatus"), QStringLiteral("查找进度"), this);
    lblStatus = m_progress->text();
    ProBar1 = m_progress->bar();
    layout->addWidget(m_progress);

    lvGroups = new QTableView(this);
    lvGroups->setObjectName(QStringLiteral("lvGroups"));
    lvGroups->setAccessibleName(QStringLiteral("重复的名片组"));
    lvGroups->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvGroups->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvGroups->setSelectionMode(QAbstractItemView::SingleSelection);
    lvGroups->verticalHeader()->setDefaultSectionSize(22);
    lvGroups->verticalHeader()->hide();
    lvGroups->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(lvGroups, 1);

    lblCards = new QLabel(this);
    lblCards->setObjectName(QStringLiteral("lblCards"));
    layout->addWidget(lblCards);
    grdCards = new QTableWidget(this);
    grdCards->setObjectName(QStringLiteral("grdCards"));
    grdCards->setAccessibleName(QStringLiteral("名片对比"));
    grdCards->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdCards->setSelectionMode(QAbstractItemView::NoSelection);
    grdCards->verticalHeader()->setDefaultSectionSize(22);
    grdCards->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grdCards, 3);

    auto* buttons = new QHBoxLayout;
    btnMerge = new QPushButton(QStringLiteral("合并"), this);
    btnMerge->setObjectName(QStringLiteral("btnMerge"));
    btnIgnore = new QPushButton(QStringLiteral("忽略"), this);
    btnIgnore->setObjectName(QStringLiteral("btnIgnore"));
    btnIgnore->setToolTip(QStringLiteral("这些名片不是同一个人的，以后不再列出"));
    btnClose = new QPushButton(QStringLiteral("关闭"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(btnMerge);
    buttons->addWidget(btnIgnore);
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
}

// Puts the list, the grid and the progress line back to their starting state, both before a new
// search and when a running search restarts on a replaced file.
void TfrmDuplicates::clearGroups() {
    m_groups->setResult({});
    openGroup(-1);
    showProgress(0, 0);
}

void TfrmDuplicates::searchAgain() {
    clearGroups();
    m_search->start();
}

bool TfrmDuplicates::isSearching() const {
    return m_search->isBusy();
}

void TfrmDuplicates::showProgress(qint64 done, qint64 total) {
    m_progress->showProgress(QStringLiteral("正在查找重复的名片……"), done, total);
}

void TfrmDuplicates::showGroups() {
    // The finished result is moved out of the search. The bar is shown full, 1000 of 1000, whether
    // the search succeeded or failed.
    DuplicateSearchResult result = m_search->take();
    ProBar1->setRange(0, 1000);
    ProBar1->setValue(1000);
    if (!result.error.isEmpty()) {
        lblStatus->setText(QStringLiteral("查找重复名片时出错：") + result.error);
        // On an error only the status text changes, and the model stays as empty as clearGroups
        // left it.
        return;
    }
    m_groups->setResult(std::move(result));
    showCount();
    if (m_groups->rowCount() > 0)
        lvGroups->selectRow(0);
}

void TfrmDuplicates::showCount() {
    lblStatus->setText(
        m_groups->rowCount() == 0
            ? QStringLiteral("没有找到重复的名片。")
            : QStringLiteral("共找到%1组可能重复的名片，点击一组对比它的名片。").arg(m_groups->rowCount()));
}

void TfrmDuplicates::openGroup(int row) {
    // m_openRow lets merge and ignore know which model row to remove.
    m_openRow = row;
    // The old sheet is dropped before reading, so if MergeSheet::read fails, m_sheet holds nothing
    // rather than the previous group's sheet.
    m_sheet.reset();
    if (row >= 0)
        ErrorDisplay::guard([&] { m_sheet = MergeSheet::read(m_dm.conn, m_groups->group(row).cards); });
    showSheet();
}

void TfrmDuplicates::showSheet() {
    btnMerge->setEnabled(m_sheet.has_value());
    btnIgnore->setEnabled(m_sheet.has_value());
    grdCards->clear();
    if (!m_sheet) {
        lblCards->setText(QStringLiteral("名片对比："));
        grdCards->setRowCount(0);
        grdCards->setColumnCount(0);
        return;
    }
    lblCards->setText(QStringLiteral("名片对比（点击要保留的值；合并时所有记事都归入保留的名片）："));
    const MergeSheet& sheet = *m_sheet;
    const int cards = int(sheet.cards().size());
    // One column per card plus the last column 合并后 for the merged result; a group of 3 cards gives
    // a grid 4 columns wide.
    grdCards->setRowCount(keptRow() + 1);
    grdCards->setColumnCount(cards + 1);
    QStringList titles;
    for (const MergeSheet::Row& row : MergeSheet::rows())
        titles.append(row.title);
    titles << QStringLiteral("记事") << QStringLiteral("保留编号");
    grdCards->setVerticalHeaderLabels(titles);
    QStringList headers;
    // Every note moves to the kept card, so the merged column shows the sum: cards with 2 and 3
    // notes give 5条.
    int notes = 0;
    for (int c = 0; c < cards; ++c) {
        headers.append(QStringLiteral("名片 %1").arg(sheet.cards()[c].record.id));
        notes += int(sheet.cards()[c].record.notes.size());
    }
    headers.append(QStringLiteral("合并后"));
    grdCards->setHorizontalHeaderLabels(headers);
    // Every cell is read-only; a cell given a checked value also gets a check box, ticked in the
    // one column chosen, while std::nullopt gives plain text.
    auto put = [this](int row, int column, const QString& text, std::optional<bool> checked) {
        auto* item = new QTableWidgetItem(text);
        item->setFlags(Qt::ItemIsEnabled);
        if (checked) {
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(*checked ? Qt::Checked : Qt::Unchecked);
        }
        grdCards->setItem(row, column, item);
    };
    for (int row = 0; row < notesRow(); ++row) {
        for (int c = 0; c < cards; ++c)
            put(row, c, sheet.value(row, c), sheet.chosen(row) == c);
        // The merged column repeats the value of the card chosen for this row.
        put(row, cards, sheet.value(row, sheet.chosen(row)), std::nullopt);
    }
    for (int c = 0; c < cards; ++c) {
        put(notesRow(), c, QStringLiteral("%1条").arg(sheet.cards()[c].record.notes.size()), std::nullopt);
        put(keptRow(), c, QString::number(sheet.cards()[c].record.id), sheet.kept() == c);
    }
    put(notesRow(), cards, QStringLiteral("%1条").arg(notes), std::nullopt);
    // kept() is an index into cards(), so this shows the number of the card that stays.
    put(keptRow(), cards, QString::number(sheet.cards()[sheet.kept()].record.id), std::nullopt);
    grdCards->resizeColumnsToContents();
}

void TfrmDuplicates::sheetClicked(int row, int column) {
    // Clicks on the merged column are ignored, since its index equals the number of cards.
    if (!m_sheet || column >= m_sheet->cards().size())
        return;
    // A click on a field row takes that card's value for the row; on the kept row it makes that
    // card the one kept; on the notes row there is nothing to choose.
    if (row < notesRow())
        m_sheet->choose(row, column);
    else if (row == keptRow())
        m_sheet->keep(column);
    else
        return;
    // The ticks and the merged column depend on the sheet, so the grid is redrawn after each
    // choice.
    showSheet();
}

void TfrmDuplicates::mergeClick() {
    ErrorDisplay::guard([this] {
        if (!m_sheet)
            return;
        // Anything but Yes leaves the cards untouched.
        if (MessageBoxes::show(
                this, QStringLiteral("您真的要把这 %1 张名片合并成一张吗？").arg(m_sheet->cards().size()),
                QStringLiteral("确定"), QMessageBox::Warning,
                QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
        // The choice is copied out first, since its kept number and chosen name update the model
        // after the merge.
        const MergeChoice choice = m_sheet->choice();
        CardMerge::merge(m_dm.conn, m_sheet->numbers(), choice);
        // The row is kept in a local because the calls below can change the list's current row,
        // which runs openGroup and rewrites m_openRow.
        const int row = m_openRow;
        m_groups->merged(row, choice.kept, choice.fields.name);
        // Lets other windows know that cards changed.
        Q_EMIT merged();
        afterGroupGone(row);
    });
}

void TfrmDuplicates::ignoreClick() {
    ErrorDisplay::guard([this] {
        if (!m_sheet)
            return;
        // The cards' numbers are recorded first; the model drops the row only if that succeeds.
        IgnoredDuplicates::add(m_dm.conn, m_sheet->numbers());
        const int row = m_openRow;
        m_groups->ignored(row);
        afterGroupGone(row);
    });
}

// The next group takes the place of the one merged or ignored.
void TfrmDuplicates::afterGroupGone(int row) {
    showCount();
    // The same index now names the group after the one removed, or the last group if the removed
    // one was last, and -1 when none is left: with 5 groups and row 4 removed, next is min(4, 3) =
    // 3.
    const int next = std::min(row, m_groups->rowCount() - 1);
    // The grid is emptied first, so nothing stays open when no group is left; selectRow then opens
    // the next group.
    openGroup(-1);
    if (next >= 0)
        lvGroups->selectRow(next);
}

} // namespace zanvoro
