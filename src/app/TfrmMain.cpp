/*
 * The main window lists cards through qryCardList, filtered by the class tree or by a name or
 * company typed into the quick search. cardSearch answers each typed search off the GUI thread. A
 * search records qryCardList's open count when it starts, and its answer is applied only if the
 * list has not been reopened since. The window must be shown through ShowWindow, which asks for
 * the login until one succeeds and only then opens the list. Toolbar buttons open the program's
 * dialogs and reload the tree and list after those that can change data. Minimising hides the
 * window where a tray exists, and closing it exits the application.
 */
#include "TfrmMain.h"

#include "CardListQueries.h"
#include "CardScanSession.h"
#include "CardSearch.h"
#include "CardViewPage.h"
#include "ClassPicker.h"
#include "DBGrid.h"
#include "DbError.h"
#include "DesktopShell.h"
#include "ErrorDisplay.h"
#include "FileDialogs.h"
#include "LocaleText.h"
#include "MessageBoxes.h"
#include "SqlDataset.h"
#include "TDM.h"
#include "TFrmAddCard.h"
#include "TFrmLookUp.h"
#include "TTreeUtils.h"
#include "Tf_sjbf.h"
#include "Tf_sjhy.h"
#include "TfrmAbout.h"
#include "TfrmChangPassWd.h"
#include "TfrmClassSet.h"
#include "TfrmDuplicates.h"
#include "TfrmExport.h"
#include "TfrmLogin.h"
#include "TfrmVCardExport.h"
#include "TfrmVCardImport.h"
#include "TfrmZip.h"
#include "Tfrmcsh.h"
#include "V1UpgradeOffer.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QStackedWidget>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>

namespace zanvoro {
namespace {

// Page indexes in the pages stack, used by showTab and activeTab.
constexpr int kGridTab = 0;
constexpr int kViewTab = 1;
// Keys the card list reads before it is shown: more than a screenful. The rest of a long list is
// read meanwhile on a worker thread.
constexpr int kFirstKeys = 128;

// The settings key under which the pinyin option is stored in zanvoro.ini.
const QString kPinyinKey = QStringLiteral("QuickSearch/Pinyin");

// The program's settings, kept beside the database in the program's directory.
QSettings settingsOf(const TDM& dm) {
    return QSettings(dm.appDir() + QStringLiteral("/zanvoro.ini"), QSettings::IniFormat);
}

// The status-bar text is built from the current date in the locale's short form and the time in
// its long form. tmr1 rebuilds it every second.
QString clockText() {
    const QDateTime now = QDateTime::currentDateTime();
    return QStringLiteral("今天是:") + LocaleText::shortDate(now.date()) + QStringLiteral("  现在时间为：") +
           LocaleText::longTime(now.time());
}

} // namespace

TfrmMain::TfrmMain(TDM& dm, QWidget* parent)
    : QMainWindow(parent)
    , qryCardList(new SqlDataset(dm.conn, this))
    , cardSearch(new CardSearch(dm, this))
    , m_dm(dm) {
    qryCardList->setObjectName(QStringLiteral("qryCardList"));
    qryCardList->setFirstKeys(kFirstKeys);
    buildWindow();

    // The filter follows the selection, however it changed: a mouse press moves the current item
    // before it selects it, the arrow keys do both at once, and code may do either.
    connect(tvNameClass, &QTreeWidget::itemSelectionChanged, this, [this] {
        // ClassTree is still null until FormCreate runs after these connections. While nothing is
        // selected, no filter is applied.
        if (QTreeWidgetItem* node = ClassTree ? ClassTree->selectedNode() : nullptr)
            tvNameClassChange(node);
    });
    connect(edtName, &QLineEdit::textChanged, this, &TfrmMain::edtNameChange);
    connect(edtCompany, &QLineEdit::textChanged, this, &TfrmMain::edtCompanyChange);
    // The saved option is restored before toggled is connected, so restoring it does not run
    // pinyinToggled.
    chkPinyin->setChecked(settingsOf(m_dm).value(kPinyinKey, false).toBool());
    connect(chkPinyin, &QCheckBox::toggled, this, &TfrmMain::pinyinToggled);
    connect(DBGrid1, &DBGrid::dblClick, this, &TfrmMain::DBGrid1DblClick);
    // A delete from the grid removes the card by its key, through the same call the delete button
    // uses.
    DBGrid1->setDeleteHandler([this](qint64 key) { CardListQueries::deleteCard(m_dm, *qryCardList, key); });
    connect(cardSearch, &CardSearch::finished, this, &TfrmMain::showQuickSearch);
    cardView->setListRefresh([this] { refreshCardList(); });
    connect(tabGrid, &QToolButton::clicked, this, [this] { showTab(kGridTab); });
    connect(tabView, &QToolButton::clicked, this, [this] { showTab(kViewTab); });

    connect(itmAddCard, &QToolButton::clicked, this, &TfrmMain::AddCardClick);
    connect(itmScanCard, &QToolButton::clicked, this, &TfrmMain::ScanCardClick);
    connect(itmFindCard, &QToolButton::clicked, this, &TfrmMain::FindCardClick);
    connect(itmFindDuplicates, &QToolButton::clicked, this, &TfrmMain::FindDuplicatesClick);
    connect(itmEditCard, &QToolButton::clicked, this, &TfrmMain::EditCardClick);
    connect(itmClassSet, &QToolButton::clicked, this, &TfrmMain::ClassSetClick);
    connect(itmPassword, &QToolButton::clicked, this, &TfrmMain::PasswordClick);
    connect(itmDeleteCard, &QToolButton::clicked, this, &TfrmMain::DeleteCardClick);
    connect(itmUndo, &QToolButton::clicked, this, &TfrmMain::UndoClick);
    // The shortcut and the button share one handler, which checks canUndo itself.
    connect(new QShortcut(QKeySequence::Undo, this), &QShortcut::activated, this, &TfrmMain::UndoClick);
    // The button's enabled state starts from the recorder and follows its availabilityChanged
    // signal afterwards.
    itmUndo->setEnabled(m_dm.undo.canUndo());
    connect(&m_dm.undo, &UndoRecorder::availabilityChanged, itmUndo, &QToolButton::setEnabled);
    connect(itmBackup, &QToolButton::clicked, this, &TfrmMain::BackupClick);
    connect(itmRestore, &QToolButton::clicked, this, &TfrmMain::RestoreClick);
    connect(itmInit, &QToolButton::clicked, this, &TfrmMain::InitClick);
    connect(itmZip, &QToolButton::clicked, this, &TfrmMain::ZipClick);
    connect(itmAbout, &QToolButton::clicked, this, &TfrmMain::AboutClick);
    connect(itmExport, &QToolButton::clicked, this, &TfrmMain::ExportClick);
    connect(itmExportVCard, &QToolButton::clicked, this, &TfrmMain::ExportVCardClick);
    connect(itmImportVCard, &QToolButton::clicked, this, &TfrmMain::ImportVCardClick);
    connect(itmNotepad, &QToolButton::clicked, this,
            [] { DesktopShell::startFirstInstalled(DesktopShell::textEditors()); });
    connect(itmCalculator, &QToolButton::clicked, this,
            [] { DesktopShell::startFirstInstalled(DesktopShell::calculators()); });

    tmr1 = new QTimer(this);
    tmr1->setObjectName(QStringLiteral("tmr1"));
    connect(tmr1, &QTimer::timeout, this, &TfrmMain::tmr1Timer);
    tmr1->start(1000);

    // FormCreate runs last, because it needs tvNameClass, tvDept and the card view already built.
    FormCreate();
}

TfrmMain::~TfrmMain() = default;

// Any exception while building the class trees or the status bar shows a warning instead of
// leaving the constructor, so the window is still created.
void TfrmMain::FormCreate() {
    try {
        // FirstShow makes each following FormShow ask for the login until a login succeeds.
        FirstShow = true;
        ClassTree = TTreeUtils::forClassSet(tvNameClass, m_dm.conn);
        ClassTree->FillTree();
        PickerTree = TTreeUtils::forClassSet(tvDept, m_dm.conn);
        tvDept->setBinding(PickerTree.get());
        cardView->attachPicker(btn3, tvDept, dbedtClassName, dbedtClassID);
        statusPath->setText(QDir::toNativeSeparators(m_dm.shownDatabasePath()));
        statusClock->setText(clockText());
    } catch (...) {
        MessageBoxes::show(this, QStringLiteral("分类树初始化错误！"), QStringLiteral("提示"),
                           QMessageBox::Warning);
    }
}

// Returns false when the login is refused, and ShowWindow then does not show the window. After a
// successful login the password is not asked again. Each call still reopens the full card list and
// the notes.
bool TfrmMain::FormShow() {
    if (FirstShow) {
        // A correct password offers the import of V1.0 data while the database asks for it.
        const TfrmLogin::FirstRunCheck firstRunCheck = [this](SqlDataset& qryPwd, QWidget* parent) {
            V1UpgradeOffer::run(m_dm, qryPwd, parent);
        };
        // The login dialog lives on the stack with no parent and is run modally.
        TfrmLogin frmLogin(m_dm.conn, firstRunCheck);
        if (frmLogin.exec() != QDialog::Accepted)
            return false;
        FirstShow = false;
    }
    ErrorDisplay::guard([this] {
        CardListQueries::showAll(*qryCardList);
        cardView->openNotes();
    });
    return true;
}

bool TfrmMain::ShowWindow() {
    if (!FormShow())
        return false;
    // Centred on its first showing only: a window the user moved stays where it was.
    if (!m_placed)
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            move(screen->availableGeometry().center() - rect().center());
            m_placed = true;
        }
    // showNormal also brings back a window that was hidden after being minimised.
    showNormal();
    raise();
    activateWindow();
    return true;
}

// Releases both class trees and hides the tray icon before the application ends.
void TfrmMain::FormClose() {
    ClassTree.reset();
    PickerTree.reset();
    if (TCIcon1)
        TCIcon1->hide();
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
    // Closing the main window ends the event loop with code 0 at once, whatever other windows are
    // open.
    QCoreApplication::exit(0);
}

void TfrmMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Minimised, the window lives on in the notification area, where there is one.
    if (event->type() == QEvent::WindowStateChange && isMinimized() &&
        QSystemTrayIcon::isSystemTrayAvailable())
        QTimer::singleShot(0, this, [this] {
            // Clearing the minimised flag first lets the window come back in its normal state when
            // shown again.
            setWindowState(windowState() & ~Qt::WindowMinimized);
            hide();
        });
}

void TfrmMain::tmr1Timer() {
    statusClock->setText(clockText());
}

// Rows alternate in colour. Even record numbers get the tooltip background colour; odd ones and
// negative numbers get white. Example: rows 0 and 2 are tinted, rows 1 and 3 are white.
QColor TfrmMain::rowColour(int recNo) {
    if (recNo < 0 || recNo % 2 == 1)
        return QColor(Qt::white);
    return QToolTip::palette().color(QPalette::ToolTipBase);
}

int TfrmMain::activeTab() const {
    return pages->currentIndex();
}

// The matching tab button is checked too, so the buttons stay in step when code changes the page.
void TfrmMain::showTab(int tab) {
    pages->setCurrentIndex(tab);
    (tab == kGridTab ? tabGrid : tabView)->setChecked(true);
}

void TfrmMain::tvNameClassChange(QTreeWidgetItem* node) {
    ErrorDisplay::guard([this, node] {
        // When the node yields no keys, the whole list is shown.
        const QList<int> keys = ClassTree->GetClassKeys(node);
        if (keys.isEmpty())
            CardListQueries::showAll(*qryCardList);
        else
            CardListQueries::showClasses(*qryCardList, keys);
        // Choosing a class always returns to the grid page.
        if (activeTab() != kGridTab)
            showTab(kGridTab);
    });
}

void TfrmMain::edtNameChange(const QString& text) {
    QuickSearch(QStringLiteral("Name"), text);
}

void TfrmMain::edtCompanyChange(const QString& text) {
    QuickSearch(QStringLiteral("Company"), text);
}

void TfrmMain::QuickSearch(const QString& column, const QString& text) {
    // Answered off this thread (by the copy, or by the engine until the copy is read); the answer
    // replaces the list when it comes, unless something else replaced the list meanwhile.
    m_searchColumn = column;
    m_searchText = text;
    m_searchOpening = qryCardList->openCount();
    m_searchRefreshes = false;
    // The pinyin argument is the raw text only while the option is checked; otherwise it is empty.
    cardSearch->start(column, CardListQueries::searchPattern(text), pinyinOf(text));
}

QString TfrmMain::pinyinOf(const QString& text) const {
    return chkPinyin->isChecked() ? text : QString();
}

// The option is saved at once with sync, before any rerun.
void TfrmMain::pinyinToggled(bool on) {
    QSettings settings = settingsOf(m_dm);
    settings.setValue(kPinyinKey, on);
    settings.sync();
    // The search in the list is answered again the new way.
    const QString& text = isSearching() ? m_searchText : m_shownText;
    const QString& column = isSearching() ? m_searchColumn : m_shownColumn;
    if ((isSearching() || showsQuickSearch()) && !text.isEmpty())
        QuickSearch(column, text);
}

bool TfrmMain::isSearching() const {
    return cardSearch->isBusy();
}

bool TfrmMain::showsQuickSearch() const {
    // True only while the list is open and has not been reopened since a search result was shown.
    // An m_shownOpening of 0 means no result has been shown yet.
    return qryCardList->isActive() && m_shownOpening != 0 && qryCardList->openCount() == m_shownOpening;
}

void TfrmMain::showQuickSearch(const CardSearch::Answer& answer) {
    // Any reopening since the search started makes this answer stale, so it is dropped. That
    // includes a class filter, showAll or a newer search.
    if (qryCardList->openCount() != m_searchOpening)
        return;
    ErrorDisplay::guard([&] {
        // On an error the list is closed and the error raised as a DbError, which guard reports.
        if (!answer->error.isEmpty()) {
            qryCardList->close();
            throw DbError(answer->error);
        }
        // The list takes the answer's keys as they are: no copy of a long answer here.
        if (m_searchRefreshes) {
            // A refresh keeps m_shownColumn and m_shownText as they are, since the same search is
            // still shown; only the keys change.
            qryCardList->refreshWithKeys(std::move(answer->keys));
            return;
        }
        CardListQueries::showSearchResult(*qryCardList, m_searchColumn, m_searchText,
                                          std::move(answer->keys));
        m_shownColumn = m_searchColumn;
        m_shownText = m_searchText;
        // Recorded after showSearchResult has opened the list, so showsQuickSearch holds until the
        // next reopening.
        m_shownOpening = qryCardList->openCount();
    });
}

void TfrmMain::DeleteCardClick() {
    ErrorDisplay::guard([this] {
        // An inactive or empty list gives a warning instead of a question.
        if (!qryCardList->isActive() || qryCardList->isEmpty()) {
            MessageBoxes::show(this, QStringLiteral("当前没有可删除的信息"), QStringLiteral("提示"),
                               QMessageBox::Warning);
            return;
        }
        // The card named in the question is the one deleted, whatever the list shows by the
        // time it is answered (a quick search's answer may replace it meanwhile).
        const QString name = qryCardList->fieldByName(QStringLiteral("Name")).asString();
        const qint64 key = qryCardList->currentKey();
        if (MessageBoxes::show(this, QStringLiteral("您真的要删除 ") + name + QStringLiteral(" 的名片吗？"),
                               QStringLiteral("确定"), QMessageBox::Warning,
                               QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
        CardListQueries::deleteCard(m_dm, *qryCardList, key);
    });
}

// The reload runs in a second guard, so the tree and the list are refreshed even when the undo
// itself throws.
void TfrmMain::UndoClick() {
    if (!m_dm.undo.canUndo())
        return;
    ErrorDisplay::guard([this] { m_dm.undo.undo(); });
    // Cards and classes may be back, or gone again.
    ErrorDisplay::guard([this] {
        if (ClassTree)
            ClassTree->FillTree();
        refreshCardList();
    });
}

void TfrmMain::DBGrid1DblClick() {
    showTab(kViewTab);
}

// The list is refreshed the way it was filled. A class list or the full list gets a plain refresh;
// a shown quick-search result gets its search run again.
void TfrmMain::refreshCardList() {
    if (!qryCardList->isActive())
        return;
    // A quick search still to come lists the cards as they are when it is answered.
    if (isSearching() && qryCardList->openCount() == m_searchOpening)
        return;
    if (!showsQuickSearch()) {
        qryCardList->refresh();
        return;
    }
    // The search shown is run again off this thread, as typing runs it; its answer refreshes the
    // list, which stays on its current card.
    qryCardList->checkBrowseMode();
    m_searchColumn = m_shownColumn;
    m_searchText = m_shownText;
    m_searchOpening = qryCardList->openCount();
    // m_searchRefreshes tells showQuickSearch to refresh the list with the new keys instead of
    // showing a new result.
    m_searchRefreshes = true;
    cardSearch->start(m_shownColumn, CardListQueries::searchPattern(m_shownText), pinyinOf(m_shownText));
}

void TfrmMain::AddCardClick() {
    ErrorDisplay::guard([this] {
        TFrmAddCard dialog(m_dm, this);
        dialog.exec();
        // The list is refreshed whether the dialog was accepted or cancelled.
        refreshCardList();
    });
}

void TfrmMain::ScanCardClick() {
    ErrorDisplay::guard([this] {
        CardScanSession::run(m_dm, this);
        refreshCardList();
    });
}

void TfrmMain::FindCardClick() {
    ErrorDisplay::guard([this] {
        // The lookup dialog works directly on the list's own dataset.
        TFrmLookUp dialog(*qryCardList, this);
        dialog.exec();
        refreshCardList();
    });
}

void TfrmMain::FindDuplicatesClick() {
    // Not modal: the main window stays usable while the search runs. The window already open is
    // brought to the front.
    for (TfrmDuplicates* open : findChildren<TfrmDuplicates*>())
        if (open->isVisible()) {
            open->raise();
            open->activateWindow();
            return;
        }
    auto* window = new TfrmDuplicates(m_dm, this);
    // Each window is deleted once closed.
    window->setAttribute(Qt::WA_DeleteOnClose);
    // A merge can change both cards and classes, so the tree and the list are both reloaded.
    connect(window, &TfrmDuplicates::merged, this, [this] {
        ErrorDisplay::guard([this] {
            if (ClassTree)
                ClassTree->FillTree();
            refreshCardList();
        });
    });
    window->show();
}

void TfrmMain::ClassSetClick() {
    ErrorDisplay::guard([this] {
        {
            TfrmClassSet dialog(m_dm, this);
            dialog.exec();
        }
        if (ClassTree)
            ClassTree->FillTree();
        refreshCardList();
    });
}

void TfrmMain::PasswordClick() {
    ErrorDisplay::guard([this] {
        TfrmChangPassWd dialog(m_dm, this);
        dialog.exec();
    });
}

void TfrmMain::BackupClick() {
    // Not modal: the main window stays usable, and each use opens one more dialog.
    auto* dialog = new Tf_sjbf(m_dm, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

void TfrmMain::RestoreClick() {
    ErrorDisplay::guard([this] {
        Tf_sjhy dialog(m_dm, this);
        dialog.exec();
    });
    // The call sits outside the guard, so the reload runs even when the dialog threw.
    reloadCardData();
}

void TfrmMain::InitClick() {
    ErrorDisplay::guard([this] {
        Tfrmcsh dialog(m_dm, *qryCardList, this);
        dialog.exec();
    });
    reloadCardData();
}

// After Restore and Init the tree is refilled and all cards are shown. Every duplicates window is
// also told to search again.
void TfrmMain::reloadCardData() {
    ErrorDisplay::guard([this] {
        if (ClassTree)
            ClassTree->FillTree();
        CardListQueries::showAll(*qryCardList);
    });
    // The duplicates windows search again even if the reload above failed, since this loop is
    // outside the guard.
    for (TfrmDuplicates* duplicates : findChildren<TfrmDuplicates*>())
        duplicates->searchAgain();
}

void TfrmMain::ZipClick() {
    ErrorDisplay::guard([this] {
        TfrmZip dialog(m_dm, this);
        dialog.exec();
    });
}

void TfrmMain::AboutClick() {
    ErrorDisplay::guard([this] {
        TfrmAbout dialog(this);
        dialog.exec();
    });
}

void TfrmMain::ExportClick() {
    ErrorDisplay::guard([this] {
        TfrmExport dialog(DBGrid1, this);
        dialog.exec();
    });
}

void TfrmMain::ExportVCardClick() {
    ErrorDisplay::guard([this] {
        qryCardList->checkBrowseMode();
        TfrmVCardExport dialog(m_dm.conn, *qryCardList, this);
        dialog.exec();
    });
}

void TfrmMain::ImportVCardClick() {
    ErrorDisplay::guard([this] {
        const QStringList files =
            FileDialogs::openFileNames(this, {QStringLiteral("vCard文件 (*.vcf)"), QString(), QString()});
        if (files.isEmpty())
            return;
        bool imported = false;
        {
            TfrmVCardImport preview(m_dm.conn, files, this);
            imported = preview.exec() == QDialog::Accepted;
        }
        if (!imported)
            return;
        if (ClassTree)
            ClassTree->FillTree();
        refreshCardList();
    });
}

void TfrmMain::EditCardClick() {
    showTab(kViewTab);
    // The card edit begins on the view page, which is shown first.
    cardView->RzBtnCardEditClick();
}

// A visible window is only brought to the front. A hidden one goes through ShowWindow, which asks
// for the login if none has succeeded yet.
void TfrmMain::N1Click() {
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    ShowWindow();
}

// Hides the tray icon and ends the event loop directly, without going through closeEvent.
void TfrmMain::N5Click() {
    if (TCIcon1)
        TCIcon1->hide();
    QCoreApplication::exit(0);
}

} // namespace zanvoro
