#pragma once

#include "CardSearch.h"

#include <QMainWindow>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QStackedWidget;
class QSystemTrayIcon;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zanvoro {

class CardViewPage;
class ClassPicker;
class CommandBar;
class DBEdit;
class DBGrid;
class DBNavigator;
class SizeBar;
class SqlDataset;
class TDM;
class TTreeUtils;

// The main window: the card list, its class tree and quick search, the command bar that opens
// every other window, the status bar with the database path and a clock, and the tray icon.
class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(TDM& dm, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // Makes the window visible: runs FormShow first (the login at the first showing). Returns false
    // when the user ended the program from the login dialog; the window then stays hidden.
    bool ShowWindow();

    // Background of a grid row that is not the current one, given its 1-based number (-1: none).
    static QColor rowColour(int recNo);

    // True until the login has been passed: the next showing asks for the password.
    bool FirstShow = true;

    // Lists the cards whose column holds the text, answered off the interface thread (a newer
    // search replaces an older one still under way).
    void QuickSearch(const QString& column, const QString& text);
    // The text typed as pinyin, when the 拼音 box is ticked; otherwise none.
    QString pinyinOf(const QString& text) const;
    void pinyinToggled(bool on);
    // A quick search started and not yet shown.
    bool isSearching() const;
    // 0: the card grid, 1: the card view.
    int activeTab() const;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void tvNameClassChange(QTreeWidgetItem* node);
    void edtNameChange(const QString& text);
    void edtCompanyChange(const QString& text);
    void DeleteCardClick();
    // 撤销 and Ctrl+Z: the last card deleted, classes deleted, merge or import undone.
    void UndoClick();
    void DBGrid1DblClick();
    void AddCardClick();
    void ScanCardClick();
    void FindCardClick();
    void FindDuplicatesClick();
    void EditCardClick();
    void ClassSetClick();
    void PasswordClick();
    void BackupClick();
    void RestoreClick();
    void InitClick();
    // After a restore or an initialisation has replaced or emptied the card data: everything the
    // window shows or keeps of that data is read anew here, and only here.
    void reloadCardData();
    void ZipClick();
    void AboutClick();
    void ExportClick();
    void ExportVCardClick();
    void ImportVCardClick();
    void N1Click();
    void N5Click();
    void showTab(int tab);

    void buildWindow();
    QWidget* buildSidePanel();
    QWidget* buildRightPanel();
    QWidget* buildSearchStrip();
    QWidget* buildTabRow();
    void buildCommandBar();
    void buildStatusBar();
    void buildTrayIcon();
    void FormCreate();
    bool FormShow();
    void FormClose();
    void tmr1Timer();
    void refreshCardList();
    void showQuickSearch(const CardSearch::Answer& answer);
    bool showsQuickSearch() const;

    SqlDataset* qryCardList = nullptr;
    // Answers the quick search from the in-memory copy of the cards, off the interface thread.
    CardSearch* cardSearch = nullptr;
    std::unique_ptr<TTreeUtils> ClassTree;
    std::unique_ptr<TTreeUtils> PickerTree;

    QLabel* banner = nullptr;
    SizeBar* sizeBar = nullptr;
    QTreeWidget* tvNameClass = nullptr;
    CommandBar* OutlookBar1 = nullptr;
    QLineEdit* edtName = nullptr;
    QLineEdit* edtCompany = nullptr;
    QCheckBox* chkPinyin = nullptr; // letters typed in the boxes also match the pinyin
    QToolButton* tabGrid = nullptr;
    QToolButton* tabView = nullptr;
    QStackedWidget* pages = nullptr;
    DBNavigator* dbnvgr1 = nullptr;
    DBEdit* dbedtClassName = nullptr;
    QToolButton* btn3 = nullptr;
    ClassPicker* tvDept = nullptr;
    DBEdit* dbedtClassID = nullptr;
    DBGrid* DBGrid1 = nullptr;
    CardViewPage* cardView = nullptr;
    QLabel* statusPath = nullptr;
    QLabel* statusClock = nullptr;
    QTimer* tmr1 = nullptr;
    QSystemTrayIcon* TCIcon1 = nullptr;
    QMenu* pmIcon = nullptr;

    // Command bar items, by group.
    QToolButton* itmAddCard = nullptr;
    QToolButton* itmScanCard = nullptr;
    QToolButton* itmFindCard = nullptr;
    QToolButton* itmFindDuplicates = nullptr;
    QToolButton* itmEditCard = nullptr;
    QToolButton* itmDeleteCard = nullptr;
    QToolButton* itmUndo = nullptr;
    QToolButton* itmExport = nullptr;
    QToolButton* itmExportVCard = nullptr;
    QToolButton* itmImportVCard = nullptr;
    QToolButton* itmZip = nullptr;
    QToolButton* itmNotepad = nullptr;
    QToolButton* itmCalculator = nullptr;
    QToolButton* itmBackup = nullptr;
    QToolButton* itmRestore = nullptr;
    QToolButton* itmInit = nullptr;
    QToolButton* itmClassSet = nullptr;
    QToolButton* itmPassword = nullptr;
    QToolButton* itmAbout = nullptr;

    TDM& m_dm;
    bool m_placed = false;
    QString m_searchColumn;         // the quick search under way
    QString m_searchText;           //
    quint64 m_searchOpening = 0;    // the list's opening it is to replace
    bool m_searchRefreshes = false; // it refreshes the search shown rather than opening the list
    QString m_shownColumn;          // the quick search the list shows,
    QString m_shownText;            //
    quint64 m_shownOpening = 0;     // as long as it has not been opened again since
};

} // namespace zanvoro
