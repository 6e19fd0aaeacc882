// The new-card dialog opened with a card read from a picture: the fields as read, the picture
// beside them, and nothing stored until the user says so.
#include "CardsFixture.h"
#include "Controls.h"
#include "MessageBoxes.h"
#include "OneBoxShown.h"
#include "ScannedCard.h"
#include "TFrmAddCard.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace zanvoro;
using zanvoro::test::CardsFixture;
using zanvoro::test::control;

namespace {

const QString kNone = QStringLiteral("无");

CardRecord cardRead() {
    CardRecord card;
    card.name = QStringLiteral("王晓明");
    card.post = QStringLiteral("销售总监");
    card.company = QStringLiteral("杭州云图科技有限公司");
    card.telephone = QStringLiteral("0571-88886666");
    card.mobile = QStringLiteral("13912345678");
    card.fax = QStringLiteral("0571-88886667");
    card.email = QStringLiteral("wangxm@yuntu.com.cn");
    card.http = QStringLiteral("www.yuntu.com.cn");
    card.address = QStringLiteral("浙江省杭州市西湖区文三路100号");
    card.zip = QStringLiteral("310012");
    card.cardMemo = QStringLiteral("Wang Xiaoming\r\nSales Director");
    return card;
}

// A landscape card, its left half dark, so that a picture shown upside down or mirrored shows it.
QImage cardPicture() {
    QImage picture(1050, 600, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.fillRect(0, 0, 525, 600, Qt::darkBlue);
    return picture;
}

class ScannedCardDialog : public CardsFixture {
protected:
    void open(const ScannedCard& scanned) {
        dialog = std::make_unique<TFrmAddCard>(dm, scanned, nullptr);
        dialog->show();
    }
    void open() { open({cardRead(), cardPicture(), QStringLiteral("名片 2.jpg"), 2, 3}); }

    QLineEdit* field(const char* name) const { return control<QLineEdit>(dialog.get(), name); }
    QPushButton* button(const char* name) const { return control<QPushButton>(dialog.get(), name); }
    QPlainTextEdit* memo() const { return control<QPlainTextEdit>(dialog.get(), "mmo1"); }

    // Each field's name and what the card read gave it.
    static QList<std::pair<const char*, QString>> fieldsRead() {
        const CardRecord card = cardRead();
        return {{"edtName", card.name},     {"edtPost", card.post},     {"edtCompany", card.company},
                {"edtTel", card.telephone}, {"edtMobile", card.mobile}, {"edtFax", card.fax},
                {"edtEmail", card.email},   {"edtHttp", card.http},     {"edtAddress", card.address},
                {"edtZip", card.zip}};
    }

    std::unique_ptr<TFrmAddCard> dialog;
};

} // namespace

TEST_F(ScannedCardDialog, ShowsTheFieldsAsReadAndThePictureBesideThem) {
    open();
    for (const auto& [name, text] : fieldsRead())
        EXPECT_EQ(field(name)->text(), text) << name;
    EXPECT_EQ(memo()->toPlainText(), QStringLiteral("Wang Xiaoming\nSales Director"));
    EXPECT_TRUE(field("edtClass")->text().isEmpty());
    EXPECT_EQ(dialog->ClassID, 0);

    // The form stands where it stands without a picture; the picture is to its right.
    const auto* fields = control<QGroupBox>(dialog.get(), "grp1");
    const auto* panel = control<QGroupBox>(dialog.get(), "grpScan");
    EXPECT_EQ(fields->geometry(), QRect(6, 46, 538, 248));
    EXPECT_GT(panel->geometry().left(), fields->geometry().right());
    EXPECT_EQ(panel->geometry().top(), fields->geometry().top());
    EXPECT_EQ(dialog->height(), 331);
    EXPECT_LE(panel->geometry().right(), dialog->width());

    // Scaled whole into its place, the proportions kept, the right way round.
    const auto* shown = control<QLabel>(dialog.get(), "imgScan");
    const QImage picture = shown->pixmap().toImage();
    ASSERT_FALSE(picture.isNull());
    EXPECT_LE(picture.width(), shown->width());
    EXPECT_LE(picture.height(), shown->height());
    EXPECT_TRUE(picture.width() == shown->width() || picture.height() == shown->height());
    EXPECT_NEAR(double(picture.width()) / picture.height(), 1050.0 / 600.0, 0.02);
    EXPECT_EQ(QColor(picture.pixel(picture.width() / 4, picture.height() / 2)), QColor(Qt::darkBlue));
    EXPECT_EQ(QColor(picture.pixel(picture.width() * 3 / 4, picture.height() / 2)), QColor(Qt::white));

    EXPECT_EQ(control<QLabel>(dialog.get(), "lblScan")->text(),
              QStringLiteral("名片 2.jpg（第 2 张，共 3 张）"));
}

// What each button does with a scanned card: the two stores go on to the next picture or end the
// scanning; 关闭 and the close box skip the picture.
struct ButtonCase {
    const char* button; // nullptr: the window's close box
    bool stored;
    bool endsScanning;
};

class ScannedCardButton : public ScannedCardDialog, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ScannedCardButton, StoresOrSkipsThePictureAndClosesTheDialog) {
    const ButtonCase& c = GetParam();
    open();
    if (c.button)
        button(c.button)->click();
    else
        dialog->close();

    EXPECT_TRUE(MessageBoxes::shown().isEmpty());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), c.stored ? QDialog::Accepted : QDialog::Rejected);
    EXPECT_EQ(dialog->endsScanning(), c.endsScanning);
    EXPECT_EQ(cardNumbers(), c.stored ? QList<int>{1} : QList<int>{});
}

INSTANTIATE_TEST_SUITE_P(Table, ScannedCardButton,
                         ::testing::Values(ButtonCase{"RzBitBtn2", true, false}, // 保存继续
                                           ButtonCase{"RzBitBtn1", true, true},  // 保存退出
                                           ButtonCase{"RzBtnClose", false, false},
                                           ButtonCase{nullptr, false, false}));

TEST_F(ScannedCardDialog, StoresTheFieldsAsCorrectedWithTheDefaultsForThoseNotRead) {
    CardRecord read = cardRead();
    read.fax.clear();
    read.http.clear();
    read.cardMemo.clear();
    open({read, cardPicture(), QStringLiteral("card.png"), 1, 1});
    field("edtName")->setText(QStringLiteral("王小明")); // the user corrects a character
    button("RzBitBtn2")->click();

    ASSERT_EQ(cardNumbers(), QList<int>{1});
    const QVariantMap stored = card(1);
    EXPECT_EQ(stored.value(QStringLiteral("Name")).toString(), QStringLiteral("王小明"));
    const QList<std::pair<const char*, QString>> columns = {{"Post", read.post},
                                                            {"Company", read.company},
                                                            {"Telephone", read.telephone},
                                                            {"Mobile", read.mobile},
                                                            {"Fax", kNone},
                                                            {"Email", read.email},
                                                            {"Http", kNone},
                                                            {"Address", read.address},
                                                            {"Zip", read.zip},
                                                            {"CardMemo", kNone},
                                                            {"ClassName", QStringLiteral("所有名片")}};
    for (const auto& [column, text] : columns)
        EXPECT_EQ(stored.value(QString::fromUtf8(column)).toString(), text) << column;
    EXPECT_EQ(stored.value(QStringLiteral("Class")), QVariant(0));
}

TEST_F(ScannedCardDialog, AMemoReadOnSeveralLinesIsStoredWithItsLineBreaks) {
    open();
    button("RzBitBtn1")->click();
    EXPECT_EQ(card(1).value(QStringLiteral("CardMemo")).toString(),
              QStringLiteral("Wang Xiaoming\r\nSales Director"));
}

// A field read wrongly is checked as a typed one: nothing is stored, and the dialog waits for the
// correction with everything as read.
TEST_F(ScannedCardDialog, AnEmailAddressReadWronglyIsRefusedUntilCorrected) {
    CardRecord read = cardRead();
    read.email = QStringLiteral("wangxm@yuntu");
    open({read, cardPicture(), QStringLiteral("card.png"), 1, 2});
    button("RzBitBtn2")->click();

    const ShownMessage& box = test::oneBoxShown();
    EXPECT_EQ(box.text, QStringLiteral("您输入的E-Mail地址不正确！\r\n请查证后重新输入！"));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(cardNumbers().isEmpty());
    EXPECT_EQ(field("edtEmail")->text(), read.email);
    EXPECT_EQ(field("edtName")->text(), read.name);

    field("edtEmail")->setText(QStringLiteral("wangxm@yuntu.cn"));
    button("RzBitBtn2")->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(card(1).value(QStringLiteral("Email")).toString(), QStringLiteral("wangxm@yuntu.cn"));
}

// Set ZANVORO_SNAPSHOTS to a folder to look at the dialog as drawn.
TEST_F(ScannedCardDialog, DrawsTheDialogWithThePicture) {
    open();
    const QPixmap drawn = dialog->grab();
    EXPECT_EQ(drawn.deviceIndependentSize().toSize(), dialog->size());
    if (const QString folder = qEnvironmentVariable("ZANVORO_SNAPSHOTS"); !folder.isEmpty())
        drawn.save(folder + QStringLiteral("/addcard_scanned.png"));
}
