// The main window's controls and their places; the handlers are in TfrmMain.cpp.
#include "TfrmMain.h"

#include "AppFonts.h"
#include "AppInfo.h"
#include "CardGridColumns.h"
#include "CardViewPage.h"
#include "ClassPicker.h"
#include "CommandBar.h"
#include "DBEdit.h"
#include "DBGrid.h"
#include "DBNavigator.h"
#include "SizeBar.h"
#include "TDM.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QToolButton>
#include <QTreeWidget>

namespace zanvoro {
namespace {

// Makes one of the page tabs above the card list. Being checkable and auto-exclusive, tabs that
// share a parent act as radio buttons: at most one is down at a time, and clicking the one that is
// down does not raise it.
QToolButton* makeTab(const QString& text, const QString& icon, QWidget* parent) {
    auto* tab = new QToolButton(parent);
    tab->setText(text);
    tab->setIcon(QIcon(icon));
    tab->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tab->setCheckable(true);
    tab->setAutoExclusive(true);
    tab->setAutoRaise(true);
    tab->setFixedHeight(24);
    return tab;
}

// Takes the icon from the application's current style, so the command bar's icons follow the style
// in use instead of coming from image files.
QIcon standardIcon(QStyle::StandardPixmap pixmap) {
    return QApplication::style()->standardIcon(pixmap);
}

} // namespace

// Lays out the whole window: the banner, the split of side and right panels, the hidden class
// picker and class box, the status bar and the tray icon. The data-bound controls made here and in
// the panel builders are bound to qryCardList as it stands when this runs, so the dataset has to
// exist first.
void TfrmMain::buildWindow() {
    setWindowTitle(appTitle());
    setWindowIcon(QIcon(QStringLiteral(":/pictures/app_icon.png")));
    // The flags give minimise and close buttons but no maximise button, and the fixed size below
    // keeps the window from being resized.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFont(AppFonts::song(13));
    setFixedSize(784, 610);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    banner = new QLabel(central);
    banner->setObjectName(QStringLiteral("banner"));
    banner->setPixmap(QPixmap(QStringLiteral(":/pictures/banner_main.jpg")));
    banner->setFixedHeight(89);
    layout->addWidget(banner);
    // Both panels are built as call arguments, and C++ leaves the order of their evaluation open,
    // so neither builder may rely on the other having run.
    sizeBar = new SizeBar(buildSidePanel(), buildRightPanel(), 150, central);
    sizeBar->setObjectName(QStringLiteral("sizeBar"));
    // Stretch 1 gives the split all the height left under the 89-pixel banner.
    layout->addWidget(sizeBar, 1);
    setCentralWidget(central);

    // The class picker drops down under the class box; it floats over the window when open.
    tvDept = new ClassPicker(central);
    tvDept->setObjectName(QStringLiteral("tvDept"));
    tvDept->setStyleSheet(QStringLiteral("QTreeWidget { background: rgb(192, 220, 192); }"));
    tvDept->hide();
    // The dataset's Class field is bound to a read-only box that sits outside any layout and stays
    // hidden. The current card's value is thus at hand, while only the class name is shown in the
    // tab row.
    dbedtClassID = new DBEdit(central);
    dbedtClassID->setObjectName(QStringLiteral("dbedtClassID"));
    dbedtClassID->bind(qryCardList, QStringLiteral("Class"));
    dbedtClassID->setReadOnly(true);
    dbedtClassID->hide();

    buildStatusBar();
    // The tray icon comes last because its About entry is connected to itmAbout. buildCommandBar
    // sets that pointer while the side panel is built, and before then it is still null.
    buildTrayIcon();
}

// Side panel: a fixed header, the class tree at a fixed 232 pixels, and the command bar, which
// with stretch 1 takes the height left below them.
QWidget* TfrmMain::buildSidePanel() {
    auto* panel = new QWidget(this);
    panel->setMinimumWidth(0);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* header = new QLabel(QStringLiteral("名片分类"), panel);
    header->setAlignment(Qt::AlignCenter);
    header->setFixedHeight(22);
    header->setStyleSheet(
        QStringLiteral("QLabel { background: palette(button); border: 1px solid palette(mid); }"));
    layout->addWidget(header);
    tvNameClass = new QTreeWidget(panel);
    tvNameClass->setObjectName(QStringLiteral("tvNameClass"));
    tvNameClass->setHeaderHidden(true);
    tvNameClass->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvNameClass->setFixedHeight(232);
    tvNameClass->setAccessibleName(QStringLiteral("名片分类"));
    layout->addWidget(tvNameClass);
    OutlookBar1 = new CommandBar(panel);
    OutlookBar1->setObjectName(QStringLiteral("OutlookBar1"));
    layout->addWidget(OutlookBar1, 1);
    // buildCommandBar reads OutlookBar1, so it can only run after the bar has been made just
    // above.
    buildCommandBar();
    return panel;
}

// Fills the command bar with four groups. addGroup returns the group's number, which every addItem
// for that group is given. Each returned button is kept in its itm member and gets that member's
// name as its object name.
void TfrmMain::buildCommandBar() {
    CommandBar* bar = OutlookBar1;
    const int cards = bar->addGroup(QStringLiteral("名片操作"));
    itmAddCard = bar->addItem(cards, QStringLiteral("增加名片"), standardIcon(QStyle::SP_FileIcon));
    itmAddCard->setObjectName(QStringLiteral("itmAddCard"));
    itmScanCard =
        bar->addItem(cards, QStringLiteral("扫描名片..."), standardIcon(QStyle::SP_DialogOpenButton));
    itmScanCard->setObjectName(QStringLiteral("itmScanCard"));
    itmFindCard =
        bar->addItem(cards, QStringLiteral("查找名片"), standardIcon(QStyle::SP_FileDialogContentsView));
    itmFindCard->setObjectName(QStringLiteral("itmFindCard"));
    itmFindDuplicates =
        bar->addItem(cards, QStringLiteral("查找重复名片"), standardIcon(QStyle::SP_FileDialogDetailedView));
    itmFindDuplicates->setObjectName(QStringLiteral("itmFindDuplicates"));
    itmEditCard =
        bar->addItem(cards, QStringLiteral("编辑名片"), standardIcon(QStyle::SP_FileDialogDetailedView));
    itmEditCard->setObjectName(QStringLiteral("itmEditCard"));
    itmDeleteCard = bar->addItem(cards, QStringLiteral("删除名片"), standardIcon(QStyle::SP_TrashIcon));
    itmDeleteCard->setObjectName(QStringLiteral("itmDeleteCard"));
    itmUndo = bar->addItem(cards, QStringLiteral("撤销"), standardIcon(QStyle::SP_ArrowBack));
    itmUndo->setObjectName(QStringLiteral("itmUndo"));
    itmExport = bar->addItem(cards, QStringLiteral("数据导出"), standardIcon(QStyle::SP_DialogSaveButton));
    itmExport->setObjectName(QStringLiteral("itmExport"));
    const int extras = bar->addGroup(QStringLiteral("附加功能"));
    itmZip =
        bar->addItem(extras, QStringLiteral("邮编区号查询"), standardIcon(QStyle::SP_FileDialogInfoView));
    itmZip->setObjectName(QStringLiteral("itmZip"));
    itmNotepad =
        bar->addItem(extras, QStringLiteral("记 事 本"), standardIcon(QStyle::SP_FileDialogListView));
    itmNotepad->setObjectName(QStringLiteral("itmNotepad"));
    itmCalculator = bar->addItem(extras, QStringLiteral("计 算 器"), standardIcon(QStyle::SP_ComputerIcon));
    itmCalculator->setObjectName(QStringLiteral("itmCalculator"));
    const int database = bar->addGroup(QStringLiteral("数据库"));
    itmBackup = bar->addItem(database, QStringLiteral("数据库备份"), standardIcon(QStyle::SP_DriveHDIcon));
    itmBackup->setObjectName(QStringLiteral("itmBackup"));
    itmRestore = bar->addItem(database, QStringLiteral("数据库恢复"), standardIcon(QStyle::SP_BrowserReload));
    itmRestore->setObjectName(QStringLiteral("itmRestore"));
    itmInit =
        bar->addItem(database, QStringLiteral("数据初始化"), standardIcon(QStyle::SP_DialogResetButton));
    itmInit->setObjectName(QStringLiteral("itmInit"));
    itmExportVCard =
        bar->addItem(database, QStringLiteral("导出vCard..."), standardIcon(QStyle::SP_DialogSaveButton));
    itmExportVCard->setObjectName(QStringLiteral("itmExportVCard"));
    itmImportVCard =
        bar->addItem(database, QStringLiteral("导入vCard..."), standardIcon(QStyle::SP_DialogOpenButton));
    itmImportVCard->setObjectName(QStringLiteral("itmImportVCard"));
    const int settings = bar->addGroup(QStringLiteral("系统设置"));
    itmClassSet = bar->addItem(settings, QStringLiteral("分类设置"), standardIcon(QStyle::SP_DirIcon));
    itmClassSet->setObjectName(QStringLiteral("itmClassSet"));
    itmPassword =
        bar->addItem(settings, QStringLiteral("更改密码"), standardIcon(QStyle::SP_DialogApplyButton));
    itmPassword->setObjectName(QStringLiteral("itmPassword"));
    itmAbout =
        bar->addItem(settings, QStringLiteral("关 于..."), standardIcon(QStyle::SP_MessageBoxInformation));
    itmAbout->setObjectName(QStringLiteral("itmAbout"));
}

// Right panel: the search strip, the tab row, then the page stack filling the rest. The grid is
// added first and the card view second, so they become pages 0 and 1, the numbering that activeTab
// uses.
QWidget* TfrmMain::buildRightPanel() {
    auto* panel = new QWidget(this);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildSearchStrip());
    layout->addWidget(buildTabRow());
    pages = new QStackedWidget(panel);
    pages->setObjectName(QStringLiteral("pages"));
    DBGrid1 = new DBGrid(pages);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->bind(qryCardList, CardGridColumns::columns());
    DBGrid1->setAccessibleName(QStringLiteral("名片列表"));
    // Rows below the dataset's known row count are passed to rowColour as 1-based numbers, and any
    // row at or past it counts as appended and gets rowColour(-1). With 10 known rows, row 3 asks
    // for colour 4 and row 10 for -1. The lambda reads qryCardList on every call, not when it is
    // set.
    DBGrid1->datasetModel()->setRowBackground([this](int row) -> QVariant {
        const bool appended = row >= qryCardList->knownRowCount();
        return rowColour(appended ? -1 : row + 1);
    });
    pages->addWidget(DBGrid1);
    // The card view shares the grid's dataset and is also given the data module's connection.
    cardView = new CardViewPage(m_dm.conn, qryCardList, pages);
    cardView->setObjectName(QStringLiteral("cardView"));
    cardView->setAccessibleName(QStringLiteral("视图显示"));
    pages->addWidget(cardView);
    layout->addWidget(pages, 1);
    return panel;
}

QWidget* TfrmMain::buildSearchStrip() {
    auto* strip = new QWidget(this);
    // The blue Window colour set in the palette below is painted only because autoFillBackground
    // is on.
    strip->setAutoFillBackground(true);
    QPalette blue = strip->palette();
    blue.setColor(QPalette::Window, QColor(142, 168, 244));
    strip->setPalette(blue);
    strip->setFixedHeight(32);
    auto* layout = new QHBoxLayout(strip);
    layout->setContentsMargins(8, 4, 8, 4);
    auto* title = new QLabel(QStringLiteral("快速查询"), strip);
    title->setFont(AppFonts::song(13, true));
    layout->addWidget(title);
    layout->addSpacing(12);
    auto* nameLabel = new QLabel(QStringLiteral("姓名"), strip);
    layout->addWidget(nameLabel);
    edtName = new QLineEdit(strip);
    edtName->setObjectName(QStringLiteral("edtName"));
    edtName->setFixedWidth(120);
    nameLabel->setBuddy(edtName);
    layout->addWidget(edtName);
    layout->addSpacing(12);
    auto* companyLabel = new QLabel(QStringLiteral("公司名称"), strip);
    layout->addWidget(companyLabel);
    edtCompany = new QLineEdit(strip);
    edtCompany->setObjectName(QStringLiteral("edtCompany"));
    edtCompany->setFixedWidth(200);
    companyLabel->setBuddy(edtCompany);
    layout->addWidget(edtCompany);
    layout->addSpacing(12);
    chkPinyin = new QCheckBox(QStringLiteral("拼音"), strip);
    chkPinyin->setObjectName(QStringLiteral("chkPinyin"));
    chkPinyin->setToolTip(QStringLiteral("勾选后，输入拼音或拼音首字母也能查到姓名和公司名称"));
    layout->addWidget(chkPinyin);
    // The stretch pushes the search controls to the left edge of the strip.
    layout->addStretch(1);
    return strip;
}

// Tab row: the two page tabs, the navigator bound to qryCardList, and the current card's class
// name with a drop-down arrow button beside it.
QWidget* TfrmMain::buildTabRow() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    tabGrid = makeTab(QStringLiteral("表格显示"), QStringLiteral(":/pictures/tab_grid.png"), row);
    tabGrid->setObjectName(QStringLiteral("tabGrid"));
    tabView = makeTab(QStringLiteral("视图显示"), QStringLiteral(":/pictures/tab_card.png"), row);
    tabView->setObjectName(QStringLiteral("tabView"));
    // The grid tab starts checked, matching the grid as page 0 of the stack.
    tabGrid->setChecked(true);
    layout->addWidget(tabGrid);
    layout->addWidget(tabView);
    layout->addSpacing(12);
    dbnvgr1 = new DBNavigator(row);
    dbnvgr1->setObjectName(QStringLiteral("dbnvgr1"));
    dbnvgr1->bind(qryCardList);
    layout->addWidget(dbnvgr1);
    layout->addSpacing(12);
    layout->addWidget(new QLabel(QStringLiteral("类别："), row));
    dbedtClassName = new DBEdit(row);
    dbedtClassName->setObjectName(QStringLiteral("dbedtClassName"));
    dbedtClassName->bind(qryCardList, QStringLiteral("ClassName"));
    dbedtClassName->setReadOnly(true);
    // The class name box and its arrow button both start disabled, and nothing in this file
    // enables them.
    dbedtClassName->setEnabled(false);
    dbedtClassName->setFixedWidth(130);
    layout->addWidget(dbedtClassName);
    btn3 = new QToolButton(row);
    btn3->setObjectName(QStringLiteral("btn3"));
    btn3->setArrowType(Qt::DownArrow);
    btn3->setFixedSize(20, 22);
    btn3->setEnabled(false);
    layout->addWidget(btn3);
    layout->addStretch(1);
    return row;
}

// The path label keeps 500 pixels, and the clock, with stretch 1, takes the rest of the bar. The
// size grip is turned off because the window has a fixed size.
void TfrmMain::buildStatusBar() {
    statusPath = new QLabel(this);
    statusPath->setObjectName(QStringLiteral("statusPath"));
    statusPath->setFixedWidth(500);
    statusPath->setFrameShape(QFrame::Panel);
    statusPath->setFrameShadow(QFrame::Sunken);
    statusClock = new QLabel(this);
    statusClock->setObjectName(QStringLiteral("statusClock"));
    statusClock->setFrameShape(QFrame::Panel);
    statusClock->setFrameShadow(QFrame::Sunken);
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addWidget(statusPath);
    statusBar()->addWidget(statusClock, 1);
}

// Builds the tray menu with three entries: show the window, about, and exit. The About entry opens
// nothing itself; it clicks itmAbout, so the tray menu and the command bar run the same handler.
void TfrmMain::buildTrayIcon() {
    pmIcon = new QMenu(this);
    pmIcon->setObjectName(QStringLiteral("pmIcon"));
    QAction* n1 = pmIcon->addAction(QStringLiteral("显示主窗口"));
    pmIcon->addSeparator();
    QAction* n3 = pmIcon->addAction(QStringLiteral("关于..."));
    pmIcon->addSeparator();
    QAction* n5 = pmIcon->addAction(QStringLiteral("退出..."));
    connect(n1, &QAction::triggered, this, &TfrmMain::N1Click);
    connect(n3, &QAction::triggered, itmAbout, &QToolButton::click);
    connect(n5, &QAction::triggered, this, &TfrmMain::N5Click);

    TCIcon1 = new QSystemTrayIcon(QIcon(QStringLiteral(":/pictures/app_icon.png")), this);
    TCIcon1->setObjectName(QStringLiteral("TCIcon1"));
    TCIcon1->setToolTip(appTitle());
    TCIcon1->setContextMenu(pmIcon);
    // Only a double click brings the window back through N1Click. Other activations, such as a
    // single click, are ignored here.
    connect(TCIcon1, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::DoubleClick)
            N1Click();
    });
    // On X11 the toolkit docks the icon in a tray that appears later or is started anew, so it is
    // asked for whether or not the desktop has one yet. Elsewhere a tray is only looked for when
    // the icon is made.
    if (QGuiApplication::platformName() == QLatin1String("xcb") || QSystemTrayIcon::isSystemTrayAvailable())
        TCIcon1->show();
}

} // namespace zanvoro
