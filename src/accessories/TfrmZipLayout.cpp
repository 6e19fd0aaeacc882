/*
 * Builds TfrmZip's fixed 396 x 342 window: a banner strip, a bar with the column chooser and the
 * value box, a group of four read-only red fields for the current region, and an editable grid of
 * the matching regions. The four fields and the grid are bound to qryZip, which the constructor
 * creates before calling buildWindow. They therefore show whatever query FormCreate or RunSearch
 * last opened.
 */
#include "TfrmZip.h"

#include "AppFonts.h"
#include "DBEdit.h"
#include "TDBGrid3D.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zanvoro {
namespace {

constexpr int kWidth = 396;
constexpr int kHeight = 342;

// Each entry is a field of Zip, its heading and its width in pixels; the widths add up to 350.
QList<DatasetModel::Column> listColumns() {
    return {
        {QStringLiteral("ID"), QStringLiteral("编号"), 30},
        {QStringLiteral("地区名称"), QStringLiteral("地区名称"), 100},
        {QStringLiteral("所属"), QStringLiteral("所属"), 60},
        {QStringLiteral("邮政编码"), QStringLiteral("邮政编码"), 80},
        {QStringLiteral("电话区号"), QStringLiteral("电话区号"), 80},
    };
}

// A caption and a read-only field of the current region, its value in red.
DBEdit* resultField(QWidget* group, const QString& caption, int x, int y, int width) {
    // The caption is moved 3 pixels down so its text lines up with the 22-pixel field beside it;
    // the field starts 40 pixels right of x, past the caption's 40-pixel width.
    auto* label = new QLabel(caption, group);
    label->setGeometry(x, y + 3, 40, 18);
    auto* field = new DBEdit(group);
    field->setReadOnly(true);
    field->setFont(AppFonts::song(13));
    QPalette red = field->palette();
    red.setColor(QPalette::Text, Qt::red);
    field->setPalette(red);
    field->setGeometry(x + 40, y, width, 22);
    // The buddy lets the caption's mnemonic move the focus to the field.
    label->setBuddy(field);
    return field;
}

} // namespace

void TfrmZip::buildWindow() {
    setWindowTitle(QStringLiteral("邮编区号查询"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(AppFonts::song(13));
    setFixedSize(kWidth, kHeight);

    imgBanner = new QLabel(this);
    imgBanner->setObjectName(QStringLiteral("imgBanner"));
    imgBanner->setPixmap(QPixmap(QStringLiteral(":/pictures/banner_zip.jpg")));
    imgBanner->setGeometry(0, 0, kWidth, 41);

    auto* bar = new QFrame(this);
    bar->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    bar->setGeometry(0, 41, kWidth, 36);
    auto* keyLabel = new QLabel(QStringLiteral("字段："), bar);
    keyLabel->setGeometry(8, 9, 40, 18);
    cbbKey = new QComboBox(bar);
    cbbKey->setObjectName(QStringLiteral("cbbKey"));
    // The items come from keys() in order, so the chooser's index is the same index edtKeyChange
    // looks up in keys().
    for (const Key& key : keys())
        cbbKey->addItem(key.item);
    cbbKey->setCurrentIndex(0);
    cbbKey->setGeometry(48, 6, 104, 24);
    keyLabel->setBuddy(cbbKey);
    auto* valueLabel = new QLabel(QStringLiteral("查询值："), bar);
    valueLabel->setGeometry(164, 9, 56, 18);
    edtKey = new QLineEdit(bar);
    edtKey->setObjectName(QStringLiteral("edtKey"));
    edtKey->setGeometry(220, 6, 166, 24);
    valueLabel->setBuddy(edtKey);

    grpResult = new QGroupBox(QStringLiteral("查询结果"), this);
    grpResult->setObjectName(QStringLiteral("grpResult"));
    // The group spans y 80 to 158, just under the bar, which ends at y 77.
    grpResult->setGeometry(4, 80, kWidth - 8, 78);
    dbedtProvince = resultField(grpResult, QStringLiteral("省份："), 10, 20, 130);
    dbedtProvince->setObjectName(QStringLiteral("dbedtProvince"));
    dbedtRegion = resultField(grpResult, QStringLiteral("地区："), 196, 20, 140);
    dbedtRegion->setObjectName(QStringLiteral("dbedtRegion"));
    dbedtZip = resultField(grpResult, QStringLiteral("邮编："), 10, 48, 130);
    dbedtZip->setObjectName(QStringLiteral("dbedtZip"));
    dbedtAreaCode = resultField(grpResult, QStringLiteral("区号："), 196, 48, 140);
    dbedtAreaCode->setObjectName(QStringLiteral("dbedtAreaCode"));
    // Province, region, postal code and area code of the current row; these captions and columns
    // are paired here, not through keys().
    dbedtProvince->bind(qryZip, QStringLiteral("所属"));
    dbedtRegion->bind(qryZip, QStringLiteral("地区名称"));
    dbedtZip->bind(qryZip, QStringLiteral("邮政编码"));
    dbedtAreaCode->bind(qryZip, QStringLiteral("电话区号"));

    grpList = new QGroupBox(QStringLiteral("列表"), this);
    grpList->setObjectName(QStringLiteral("grpList"));
    // Just wide enough for the five columns, the row indicator and the scroll bar.
    grpList->setGeometry(2, 160, kWidth - 4, kHeight - 162);
    auto* listLayout = new QVBoxLayout(grpList);
    listLayout->setContentsMargins(2, 2, 2, 2);
    DBG3D1 = new TDBGrid3D(grpList);
    DBG3D1->setObjectName(QStringLiteral("DBG3D1"));
    DBG3D1->setAccessibleName(QStringLiteral("地区列表"));
    DBG3D1->bind(qryZip, listColumns());
    // Editing is on, so regions can be changed in place in the list.
    DBG3D1->setEditable(true);
    listLayout->addWidget(DBG3D1);

    // The value box comes first, so it has the focus when the window opens.
    setTabOrder(edtKey, cbbKey);
    setTabOrder(cbbKey, DBG3D1);
    edtKey->setFocus();
}

} // namespace zanvoro
