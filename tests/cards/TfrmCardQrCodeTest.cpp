// The QR code window: the card's code shown at full size, and saved as a PNG picture.
#include "TfrmCardQrCode.h"
#include "CardQrCode.h"
#include "CardUid.h"
#include "CardsFixture.h"
#include "Controls.h"
#include "DatabaseIdentity.h"
#include "FileDialogs.h"
#include "MessageBoxes.h"
#include "OneBoxShown.h"
#include "StoredCards.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>

using namespace zanvoro;

namespace {

// Stores card 3 with a name and a mobile, then builds the QR window for that card number on the
// fixture's connection.
class CardQrCodeWindowTest : public test::CardsWindowFixture<TfrmCardQrCode> {
protected:
    void SetUp() override {
        addCard({{QStringLiteral("ID"), 3},
                 {QStringLiteral("Name"), QStringLiteral("欧阳修")},
                 {QStringLiteral("Mobile"), QStringLiteral("13800138000")}});
        window = std::make_unique<TfrmCardQrCode>(dm.conn, 3, nullptr);
    }
    // The reference picture, made from the stored card and a UID derived from the database
    // identity and card number 3.
    QImage expected() {
        return CardQrCode::image(StoredCards(dm.conn).read(3), CardUid::of(DatabaseIdentity::of(dm.conn), 3));
    }
};

TEST_F(CardQrCodeWindowTest, ShowsTheCardsCodePixelForPixelAndSavesItAsPng) {
    const QImage shown = the<QLabel>("lblCode")->pixmap().toImage();
    // Both images are turned to 8-bit grey before comparing, so a difference in pixel format alone
    // does not fail the test.
    EXPECT_EQ(shown.convertToFormat(QImage::Format_Grayscale8),
              expected().convertToFormat(QImage::Format_Grayscale8));
    EXPECT_GE(shown.width(), 250);

    const QString path = dir.path() + QStringLiteral("/欧阳修.png");
    // FileDialogs supplies this path as the next chosen file name, and the success box must repeat
    // it.
    FileDialogs::setNextFileName(path);
    the<QPushButton>("btnSave")->click();
    EXPECT_EQ(test::oneBoxShown().text, QStringLiteral("成功保存图片到") + path + QLatin1Char('!'));
    QImage saved(path);
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.convertToFormat(QImage::Format_Grayscale8),
              expected().convertToFormat(QImage::Format_Grayscale8));
}

// A cancelled dialog saves nothing and says nothing; a path in a missing folder fails with a box
// carrying detail text, and no file appears.
TEST_F(CardQrCodeWindowTest, ACancelledOrFailedSaveLeavesNoFile) {
    FileDialogs::setNextCancelled(dir.path() + QStringLiteral("/clicked.png"));
    the<QPushButton>("btnSave")->click();
    EXPECT_TRUE(MessageBoxes::shown().isEmpty());
    EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/clicked.png")));

    const QString nowhere = dir.path() + QStringLiteral("/no such folder/code.png");
    FileDialogs::setNextFileName(nowhere);
    the<QPushButton>("btnSave")->click();
    const ShownMessage& box = test::oneBoxShown();
    EXPECT_EQ(box.text, QStringLiteral("保存图片失败！"));
    EXPECT_FALSE(box.detail.isEmpty());
    EXPECT_FALSE(QFile::exists(nowhere));
}

} // namespace
