#include "TfrmMain.h"

#include "AppFonts.h"
#include "AppInfo.h"
#include "DatasetModel.h"
#include "ErrorDisplay.h"
#include "LocaleText.h"
#include "SqlDataset.h"
#include "TDM.h"
#include "TfrmLogin.h"

#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>

namespace zanvoro {

namespace {

QList<DatasetModel::Column> cardColumns() {
    return {{QStringLiteral("Name"), QStringLiteral("姓名"), 80},
            {QStringLiteral("Post"), QStringLiteral("职称"), 60},
            {QStringLiteral("Company"), QStringLiteral("公司名称"), 250},
            {QStringLiteral("Telephone"), QStringLiteral("联系电话"), 100},
            {QStringLiteral("Mobile"), QStringLiteral("手机号码"), 100},
            {QStringLiteral("Fax"), QStringLiteral("传真号码"), 100},
            {QStringLiteral("Email"), QStringLiteral("Email地址"), 100},
            {QStringLiteral("Zip"), QStringLiteral("邮编"), 60},
            {QStringLiteral("Http"), QStringLiteral("网址"), 150},
            {QStringLiteral("Address"), QStringLiteral("联系地址"), 400},
            {QStringLiteral("ClassName"), QStringLiteral("类别"), 80}};
}

QString clockText() {
    const QDateTime now = QDateTime::currentDateTime();
    return QStringLiteral("今天是:") + LocaleText::shortDate(now.date()) + QStringLiteral("  现在时间为：") +
           LocaleText::longTime(now.time());
}

} // namespace

TfrmMain::TfrmMain(TDM& dm, QWidget* parent)
    : QMainWindow(parent)
    , qryCardList(new SqlDataset(dm.conn, this))
    , m_dm(dm) {
    setWindowTitle(appTitle());
    setFont(AppFonts::song(13));

    DBGrid1 = new QTableView(this);
    m_cardModel = new DatasetModel(qryCardList, cardColumns(), this);
    DBGrid1->setModel(m_cardModel);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    for (int i = 0; i < m_cardModel->columns().size(); ++i)
        DBGrid1->setColumnWidth(i, m_cardModel->columns().at(i).width);
    setCentralWidget(DBGrid1);

    statusPath = new QLabel(this);
    statusPath->setFixedWidth(500);
    statusClock = new QLabel(this);
    statusBar()->addWidget(statusPath);
    statusBar()->addWidget(statusClock, 1);

    auto* tmr1 = new QTimer(this);
    connect(tmr1, &QTimer::timeout, this, &TfrmMain::tmr1Timer);
    tmr1->start(1000);

    setFixedSize(784, 610);
    FormCreate();
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::FormCreate() {
    FirstShow = true;
    statusPath->setText(QDir::toNativeSeparators(m_dm.databasePath()));
    statusClock->setText(clockText());
}

void TfrmMain::tmr1Timer() {
    statusClock->setText(clockText());
}

bool TfrmMain::FormShow() {
    if (FirstShow) {
        TfrmLogin frmLogin(m_dm.conn, {});
        if (frmLogin.exec() != QDialog::Accepted)
            return false;
        FirstShow = false;
    }
    ErrorDisplay::guard([this] {
        qryCardList->close();
        qryCardList->setSql(QStringLiteral("select * from NameCard order by ID"));
        qryCardList->open();
    });
    return true;
}

bool TfrmMain::ShowWindow() {
    if (!FormShow())
        return false;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    return true;
}

} // namespace zanvoro
