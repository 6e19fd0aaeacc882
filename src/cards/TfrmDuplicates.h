#pragma once

#include "MergeSheet.h"

#include <QDialog>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class QTableWidget;

namespace zanvoro {

class DuplicateGroupsModel;
class DuplicateSearch;
class ProgressLine;
class TDM;

// 查找重复名片: not modal. The search runs in the background when the window opens, with a progress
// bar; the groups come strongest first, each with its reason. The group chosen shows its cards side
// by side, a row a field: a click on a card's value takes it (the values first taken are the
// proposal of CardMerge), and on the row 保留编号 it chooses the card that stays. 合并 makes them
// one card in one transaction; 忽略 marks the group as not duplicates for good (IgnoredDuplicates).
// Closing the window stops a search under way.
class TfrmDuplicates : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDuplicates(TDM& dm, QWidget* parent = nullptr);
    ~TfrmDuplicates() override;

    // Whether the search is still under way.
    bool isSearching() const;
    // Drops the groups shown and searches again: the cards were replaced or cleared (a restore, an
    // initialisation), so the numbers of the groups may name other cards by now.
    void searchAgain();

Q_SIGNALS:
    // Cards were merged: the lists that show cards show them anew.
    void merged();

private:
    void buildWindow();
    void clearGroups();
    void showProgress(qint64 done, qint64 total);
    void showGroups();
    void openGroup(int row);
    void showSheet();
    void sheetClicked(int row, int column);
    void mergeClick();
    void ignoreClick();
    void afterGroupGone(int row);
    void showCount();

    ProgressLine* m_progress = nullptr;
    QLabel* lblStatus = nullptr;
    QProgressBar* ProBar1 = nullptr;
    QTableView* lvGroups = nullptr;
    QLabel* lblCards = nullptr;
    QTableWidget* grdCards = nullptr;
    QPushButton* btnMerge = nullptr;
    QPushButton* btnIgnore = nullptr;
    QPushButton* btnClose = nullptr;

    TDM& m_dm;
    DuplicateSearch* m_search = nullptr;
    DuplicateGroupsModel* m_groups = nullptr;
    int m_openRow = -1;
    std::optional<MergeSheet> m_sheet;
};

} // namespace zanvoro
