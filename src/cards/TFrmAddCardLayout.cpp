// The new-card dialog's controls and their places; the handlers are in TFrmAddCard.cpp.
#include "TFrmAddCard.h"

#include "AppFonts.h"
#include "ClassPicker.h"
#include "ScannedCard.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace zanvoro {
namespace {

// Field rows are 21 pixels high and start every 28 pixels from y 22 in the fields box, so rowY(3)
// is 22 + 3 × 28 = 106.
constexpr int kRowHeight = 21;
constexpr int kRowStep = 28;
constexpr int kFirstRow = 22;
constexpr int kLeftEdit = 62;
// The right column's labels start at 306 and its edits at 348, 178 wide, so their right edge is
// 526 inside the 538-wide box.
constexpr int kRightLabel = 306;
constexpr int kRightEdit = 348;
constexpr int kRightWidth = 178;
constexpr int kWidth = 550;
constexpr int kBannerHeight = 41;
// The panel of a scanned card's picture, right of the fields, as high as they are.
constexpr int kPictureWidth = 314;
constexpr int kPictureGap = 6;
// With right() = 6 + 538 − 1 = 543, the fields box ends at x 543 and at y 46 + 248 = 294, just
// above the command buttons at y 300.
constexpr QRect kFieldsBox(6, 46, 538, 248);

int rowY(int row) {
    return kFirstRow + row * kRowStep;
}

QLabel* fieldLabel(const QString& text, int x, int y, int width, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(x, y, width, kRowHeight);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLineEdit* fieldEdit(int x, int y, int width, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(x, y, width, kRowHeight);
    return edit;
}

// A labelled field of the left column; the label names the field for the accessibility tools.
QLineEdit* leftField(const QString& label, int row, QWidget* parent, int width = 234) {
    QLabel* caption = fieldLabel(label, 2, rowY(row), 56, parent);
    QLineEdit* edit = fieldEdit(kLeftEdit, rowY(row), width, parent);
    caption->setBuddy(edit);
    return edit;
}

QPushButton* commandButton(const QString& text, int x, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setGeometry(x, 300, 80, 25);
    // A button that is not auto-default does not become the dialog's default when it takes focus,
    // so Enter in a field presses no store button.
    button->setAutoDefault(false);
    return button;
}

} // namespace

void TFrmAddCard::buildWindow() {
    setWindowTitle(QStringLiteral("新增名片"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFont(AppFonts::song(13));
    setFixedSize(550, 331);

    imgBanner = new QLabel(this);
    imgBanner->setObjectName(QStringLiteral("imgBanner"));
    imgBanner->setPixmap(QPixmap(QStringLiteral(":/pictures/banner_addcard.jpg")));
    imgBanner->setGeometry(0, 0, kWidth, kBannerHeight);

    grp1 = new QGroupBox(QStringLiteral("基本信息"), this);
    grp1->setObjectName(QStringLiteral("grp1"));
    grp1->setGeometry(kFieldsBox);

    edtName = leftField(QStringLiteral("姓名："), 0, grp1, 96);
    edtName->setObjectName(QStringLiteral("edtName"));
    QLabel* postLabel = fieldLabel(QStringLiteral("职称："), 164, rowY(0), 40, grp1);
    edtPost = fieldEdit(206, rowY(0), 90, grp1);
    edtPost->setObjectName(QStringLiteral("edtPost"));
    postLabel->setBuddy(edtPost);
    edtCompany = leftField(QStringLiteral("公司："), 1, grp1);
    edtCompany->setObjectName(QStringLiteral("edtCompany"));
    edtTel = leftField(QStringLiteral("电话："), 2, grp1);
    edtTel->setObjectName(QStringLiteral("edtTel"));
    edtMobile = leftField(QStringLiteral("手机："), 3, grp1);
    edtMobile->setObjectName(QStringLiteral("edtMobile"));
    edtFax = leftField(QStringLiteral("传真："), 4, grp1);
    edtFax->setObjectName(QStringLiteral("edtFax"));
    edtEmail = leftField(QStringLiteral("E-mail:"), 5, grp1);
    edtEmail->setObjectName(QStringLiteral("edtEmail"));
    edtHttp = leftField(QStringLiteral("主页："), 6, grp1);
    edtHttp->setObjectName(QStringLiteral("edtHttp"));
    edtAddress = leftField(QStringLiteral("地址："), 7, grp1);
    edtAddress->setObjectName(QStringLiteral("edtAddress"));

    QLabel* classLabel = fieldLabel(QStringLiteral("分类："), kRightLabel, rowY(0), 40, grp1);
    edtClass = fieldEdit(kRightEdit, rowY(0), kRightWidth, grp1);
    edtClass->setObjectName(QStringLiteral("edtClass"));
    classLabel->setBuddy(edtClass);
    // Read-only and disabled, the class field takes no typing or focus. Its text changes only
    // through the picker, ClearFields and CheckFields.
    edtClass->setReadOnly(true);
    edtClass->setEnabled(false);
    // The picker button sits on the class field's right end; it is a sibling, so that it stays usable
    // while the field is disabled.
    btn1 = new QToolButton(grp1);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn1->setArrowType(Qt::DownArrow);
    btn1->setFocusPolicy(Qt::NoFocus);
    // The button is 19 × 19 at x 526 − 20 = 506, y 23, ending just inside the field's right and
    // lower edges. raise puts it above the field, which was made earlier.
    btn1->setGeometry(kRightEdit + kRightWidth - 20, rowY(0) + 1, 19, kRowHeight - 2);
    btn1->raise();
    QLabel* zipLabel = fieldLabel(QStringLiteral("邮编："), kRightLabel, rowY(1), 40, grp1);
    edtZip = fieldEdit(kRightEdit, rowY(1), kRightWidth, grp1);
    edtZip->setObjectName(QStringLiteral("edtZip"));
    zipLabel->setBuddy(edtZip);
    auto* memoLabel = new QLabel(QStringLiteral("名片备注："), grp1);
    memoLabel->setGeometry(kRightLabel, rowY(2), 100, kRowHeight);
    mmo1 = new QPlainTextEdit(grp1);
    mmo1->setObjectName(QStringLiteral("mmo1"));
    memoLabel->setBuddy(mmo1);
    // Tab leaves the memo instead of typing a tab character, so the tab order set below goes on to
    // the buttons.
    mmo1->setTabChangesFocus(true);
    // The memo spans x 306 to 526 and y 100 to 239. Its height, 218 + 21 − 106 + 6 = 139, makes
    // its bottom meet the address row's, rowY(7) + 21.
    mmo1->setGeometry(kRightLabel, rowY(3) - 6, kRightEdit + kRightWidth - kRightLabel,
                      rowY(7) + kRowHeight - rowY(3) + 6);

    RzBitBtn2 = commandButton(QStringLiteral("保存继续"), 85, this);
    RzBitBtn2->setObjectName(QStringLiteral("RzBitBtn2"));
    RzBitBtn1 = commandButton(QStringLiteral("保存退出"), 185, this);
    RzBitBtn1->setObjectName(QStringLiteral("RzBitBtn1"));
    RzBtnAll = commandButton(QStringLiteral("重  填"), 285, this);
    RzBtnAll->setObjectName(QStringLiteral("RzBtnAll"));
    RzBtnClose = commandButton(QStringLiteral("关  闭"), 385, this);
    RzBtnClose->setObjectName(QStringLiteral("RzBtnClose"));

    // The class picker drops down under the class field, over the memo.
    tvDept = new ClassPicker(this);
    tvDept->setObjectName(QStringLiteral("tvDept"));

    // The disabled class field and the no-focus picker button are left out. Each control passes
    // focus to the next one in the list.
    const QList<QWidget*> order = {edtName,   edtPost,   edtCompany, edtZip,   edtTel,
                                   edtMobile, edtFax,    edtEmail,   edtHttp,  edtAddress,
                                   mmo1,      RzBitBtn2, RzBitBtn1,  RzBtnAll, RzBtnClose};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

void TFrmAddCard::buildPicturePanel(const ScannedCard& scanned) {
    // The window becomes 550 + 314 + 6 = 870 pixels wide, and its height stays the 331 set by
    // buildWindow.
    const int width = kWidth + kPictureWidth + kPictureGap;
    setFixedSize(width, height());

    // The banner goes on across the wider window in the colour of its right edge.
    const QPixmap banner(QStringLiteral(":/pictures/banner_addcard.jpg"));
    QPixmap wide(width, kBannerHeight);
    wide.fill(Qt::white);
    {
        QPainter painter(&wide);
        painter.drawPixmap(0, 0, banner);
        if (!banner.isNull())
            painter.drawPixmap(QRect(banner.width(), 0, width - banner.width(), kBannerHeight), banner,
                               QRect(banner.width() - 1, 0, 1, banner.height()));
    }
    imgBanner->setGeometry(0, 0, width, kBannerHeight);
    imgBanner->setPixmap(wide);

    grpScan = new QGroupBox(QStringLiteral("名片图片"), this);
    grpScan->setObjectName(QStringLiteral("grpScan"));
    // x = 543 + 1 + 6 = 550, so the panel sits six pixels right of the fields box and spans 550 to
    // 863, leaving a six-pixel margin before 870. It has the box's top and height.
    grpScan->setGeometry(kFieldsBox.right() + 1 + kPictureGap, kFieldsBox.top(), kPictureWidth,
                         kFieldsBox.height());

    // The picture area is 298 × 194: eight pixels each side, 20 above for the title and 34 below
    // for the file-name label.
    const QRect pictureArea(8, 20, kPictureWidth - 16, kFieldsBox.height() - 20 - 34);
    imgScan = new QLabel(grpScan);
    imgScan->setObjectName(QStringLiteral("imgScan"));
    imgScan->setAccessibleName(QStringLiteral("名片图片"));
    imgScan->setGeometry(pictureArea);
    imgScan->setAlignment(Qt::AlignCenter);
    if (!scanned.picture.isNull()) {
        QImage shown =
            scanned.picture.scaled(pictureArea.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_RGB32);
        // A thin line round it, so that a white card's edges show on the window's grey.
        QPainter painter(&shown);
        painter.setPen(QColor(128, 128, 128));
        // A one-pixel pen draws a rectangle one pixel past its right and bottom, so the rectangle
        // is shrunk by one to keep the frame inside the image.
        painter.drawRect(shown.rect().adjusted(0, 0, -1, -1));
        painter.end();
        imgScan->setPixmap(QPixmap::fromImage(shown));
    }

    // The file's name, shortened in its middle when long, and which of the pictures it is.
    const QString place =
        scanned.count > 1 ? QStringLiteral("（第 %1 张，共 %2 张）").arg(scanned.number).arg(scanned.count)
                          : QString();
    lblScan = new QLabel(grpScan);
    lblScan->setObjectName(QStringLiteral("lblScan"));
    lblScan->setGeometry(8, pictureArea.bottom() + 8, pictureArea.width(), kRowHeight);
    lblScan->setAlignment(Qt::AlignCenter);
    const QFontMetrics metrics(lblScan->font());
    // The name is shortened to the width left after the place text, so the place always shows
    // whole. The tooltip keeps the full name.
    lblScan->setText(metrics.elidedText(scanned.fileName, Qt::ElideMiddle,
                                        pictureArea.width() - metrics.horizontalAdvance(place)) +
                     place);
    lblScan->setToolTip(scanned.fileName);

    // The tooltips are set only while pictures follow. On the last or a lone picture, storing or
    // closing leads to no next picture.
    if (scanned.number < scanned.count) {
        RzBitBtn2->setToolTip(QStringLiteral("保存这张名片，接着核对下一张图片"));
        RzBitBtn1->setToolTip(QStringLiteral("保存这张名片，不再读取其余的图片"));
        RzBtnClose->setToolTip(QStringLiteral("不保存这张名片，接着核对下一张图片"));
    }
}

} // namespace zanvoro
