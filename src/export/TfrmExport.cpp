#include "TfrmExport.h"

#include "AppFonts.h"
#include "DBGridExport.h"
#include "ErrorDisplay.h"
#include "FileDialogs.h"
#include "MessageBoxes.h"
#include "TGridExportAsCSV.h"
#include "TGridExportAsHTML.h"
#include "TGridExportAsText.h"
#include "TGridExportAsXLS.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>

namespace zanvoro {
namespace {

// Flat buttons with a light grey face that light up under the mouse.
const QString kButtonStyle = QStringLiteral(
    "QPushButton { background: #e6e6e6; border: 1px solid #b4b4b4; border-radius: 2px; padding: 2px 6px; }"
    "QPushButton:hover { background: #f6f6f6; border-color: #6f93d4; }"
    "QPushButton:pressed { background: #d2d2d2; }"
    "QPushButton:default { border-color: #5a7fc4; }"
    "QPushButton:focus { border-color: #5a7fc4; }");

QPushButton* flatButton(const QString& text, QStyle::StandardPixmap picture, const QRect& place,
                        QWidget* parent) {
    auto* button = new QPushButton(QApplication::style()->standardIcon(picture), text, parent);
    button->setGeometry(place);
    button->setAutoDefault(false);
    button->setStyleSheet(kButtonStyle);
    return button;
}

// Keeps the busy cursor up while an export runs.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace

const QList<TfrmExport::Format>& TfrmExport::formats() {
    static const QList<Format> table = {
        {QStringLiteral("Micrsoft Excel电子表格(*.xls)"), QStringLiteral("XLS"),
         QStringLiteral("Micrsoft Excel电子表格(*.xls)"), QStringLiteral("*.XLS"),
         GridExportClassOf<TGridExportAsXLS>},
        {QStringLiteral("文本文件(*.txt)"), QStringLiteral("TXT"), QStringLiteral("文本文件(*.txt)"),
         QStringLiteral("*.TXT"), GridExportClassOf<TGridExportAsText>},
        {QStringLiteral("网页文件(*.htm)"), QStringLiteral("HTM"), QStringLiteral("网页文件(*.htm)"),
         QStringLiteral("*.HTM"), GridExportClassOf<TGridExportAsHTML>},
        {QStringLiteral("CSV文件(*.csv)"), QStringLiteral("CSV"), QStringLiteral("CSV文件(*.csv)"),
         QStringLiteral("*.CSV"), GridExportClassOf<TGridExportAsCSV>},
    };
    return table;
}

TfrmExport::TfrmExport(const DBGrid* sourceGrid, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , SourceGrid(sourceGrid) {
    buildWindow();
    connect(rgClassItems, &QButtonGroup::idClicked, this, [this] { rgClassClick(); });
    connect(RzBtnSaveDlg, &QPushButton::clicked, this, &TfrmExport::RzBtnSaveDlgClick);
    connect(RzBtnOK, &QPushButton::clicked, this, &TfrmExport::RzBtnOKClick);
    connect(RzBtnClose, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

TfrmExport::~TfrmExport() = default;

void TfrmExport::buildWindow() {
    setWindowTitle(QStringLiteral("导出数据"));
    setFont(AppFonts::song(13));
    setFixedSize(432, 334);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    rgClass = new QGroupBox(QStringLiteral("选择导出文件类型"), this);
    rgClass->setObjectName(QStringLiteral("rgClass"));
    rgClass->setGeometry(16, 12, 400, 146);
    rgClassItems = new QButtonGroup(this);
    rgClassItems->setObjectName(QStringLiteral("rgClassItems"));
    for (int i = 0; i < formats().size(); ++i) {
        auto* item = new QRadioButton(formats().at(i).item, rgClass);
        item->setGeometry(24, 26 + i * 28, 360, 22);
        rgClassItems->addButton(item, i);
    }
    rgClassItems->button(0)->setChecked(true);

    grpPlace = new QGroupBox(QStringLiteral("导出文件位置"), this);
    grpPlace->setObjectName(QStringLiteral("grpPlace"));
    grpPlace->setGeometry(16, 170, 400, 100);
    lblPlace = new QLabel(QStringLiteral("文件保存到"), grpPlace);
    lblPlace->setObjectName(QStringLiteral("lblPlace"));
    lblPlace->setGeometry(16, 26, 200, 20);
    edtSavePlace = new QLineEdit(grpPlace);
    edtSavePlace->setObjectName(QStringLiteral("edtSavePlace"));
    edtSavePlace->setReadOnly(true);
    edtSavePlace->setGeometry(16, 52, 286, 24);
    lblPlace->setBuddy(edtSavePlace);
    RzBtnSaveDlg =
        flatButton(QStringLiteral("浏 览"), QStyle::SP_DirOpenIcon, QRect(310, 51, 76, 26), grpPlace);
    RzBtnSaveDlg->setObjectName(QStringLiteral("RzBtnSaveDlg"));
    RzBtnSaveDlg->setDefault(true);

    RzBtnOK = flatButton(QStringLiteral("导 出"), QStyle::SP_DialogSaveButton, QRect(112, 290, 88, 28), this);
    RzBtnOK->setObjectName(QStringLiteral("RzBtnOK"));
    RzBtnClose =
        flatButton(QStringLiteral("取消"), QStyle::SP_DialogCancelButton, QRect(216, 290, 88, 28), this);
    RzBtnClose->setObjectName(QStringLiteral("RzBtnClose"));
    RzBtnHelp =
        flatButton(QStringLiteral("帮 助"), QStyle::SP_DialogHelpButton, QRect(320, 290, 88, 28), this);
    RzBtnHelp->setObjectName(QStringLiteral("RzBtnHelp"));

    setTabOrder(rgClassItems->button(0), edtSavePlace);
    setTabOrder(edtSavePlace, RzBtnSaveDlg);
    setTabOrder(RzBtnSaveDlg, RzBtnOK);
    setTabOrder(RzBtnOK, RzBtnClose);
    setTabOrder(RzBtnClose, RzBtnHelp);
}

void TfrmExport::FormCreate() {
    edtSavePlace->clear();
}

int TfrmExport::selectedFormat() const {
    return std::max(rgClassItems->checkedId(), 0);
}

void TfrmExport::selectFormat(int item) {
    rgClassItems->button(item)->click();
}

void TfrmExport::rgClassClick() {
    edtSavePlace->clear();
}

void TfrmExport::RzBtnSaveDlgClick() {
    ErrorDisplay::guard([this] {
        const Format& format = formats().at(selectedFormat());
        WriterClass = format.writer;
        FileDialogs::Request request;
        request.filter =
            format.filterDescription + QStringLiteral(" (") + format.filterPattern + QLatin1Char(')');
        request.defaultSuffix = format.extension;
        request.proposedName = m_saveFileName;
        m_saveFileName = FileDialogs::saveFileName(this, request);
        edtSavePlace->setText(m_saveFileName);
    });
}

void TfrmExport::RzBtnOKClick() {
    ErrorDisplay::guard([this] {
        if (edtSavePlace->text().trimmed().isEmpty() || !WriterClass || !SourceGrid) {
            MessageBoxes::show(this, QStringLiteral("请正确选择导出文件路径和文件名！"),
                               QStringLiteral("错误"), QMessageBox::Critical);
            return;
        }
        {
            const BusyCursor busy;
            ExportGridToFile(WriterClass, *SourceGrid, edtSavePlace->text());
        }
        MessageBoxes::show(this, QStringLiteral("成功输出数据到") + m_saveFileName + QLatin1Char('!'),
                           QStringLiteral("提示"), QMessageBox::NoIcon);
        accept();
    });
}

} // namespace zanvoro
