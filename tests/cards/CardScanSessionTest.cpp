// Scanning pictures of business cards from the chosen files to the cards stored: the reading on
// its worker thread, the progress window, the new-card dialog for each picture read and the
// message for each that is not.
#include "CardScanSession.h"
#include "CardScanWorker.h"
#include "CardsFixture.h"
#include "Controls.h"
#include "DrawnCards.h"
#include "FileDialogs.h"
#include "MessageBoxes.h"
#include "OneBoxShown.h"
#include "TFrmAddCard.h"
#include "TfrmScanProgress.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>

using namespace zanvoro;
using zanvoro::test::CardsFixture;
using zanvoro::test::control;
using zanvoro::test::DrawnCards;

namespace {

CardRecord person(const QString& name, const QString& company, const QString& mobile) {
    CardRecord card;
    card.name = name;
    card.company = company;
    card.mobile = mobile;
    return card;
}

const CardRecord kZhang =
    person(QStringLiteral("张国华"), QStringLiteral("上海恒远贸易有限公司"), QStringLiteral("13601234567"));
const CardRecord kLi =
    person(QStringLiteral("李文静"), QStringLiteral("北京华信咨询有限公司"), QStringLiteral("13898765432"));

// Plays the user in front of the windows the scanning opens: each new-card dialog that comes up
// is handed to the next step, and the progress window to `onProgress` if one is set.
class User : public QObject {
public:
    using Step = std::function<void(TFrmAddCard&)>;

    explicit User(std::deque<Step> steps)
        : m_steps(std::move(steps)) {
        connect(&m_look, &QTimer::timeout, this, &User::look);
        m_look.start(5);
    }

    std::function<void(TfrmScanProgress&)> onProgress;
    QStringList namesShown; // the name field of each dialog, as it opened
    int progressShown = 0;

private:
    void look() {
        QWidget* modal = QApplication::activeModalWidget();
        // A window answered before may still be closing; a new one has not been looked at.
        if (!modal || !modal->isVisible() || modal->property("answered").toBool())
            return;
        modal->setProperty("answered", true);
        if (auto* progress = qobject_cast<TfrmScanProgress*>(modal)) {
            ++progressShown;
            modal->setProperty("answered", false); // shown again for the next picture
            if (onProgress)
                onProgress(*progress);
        } else if (auto* dialog = qobject_cast<TFrmAddCard*>(modal)) {
            namesShown.append(control<QLineEdit>(dialog, "edtName")->text());
            ASSERT_FALSE(m_steps.empty()) << "a dialog more than expected";
            const Step step = std::move(m_steps.front());
            m_steps.pop_front();
            step(*dialog);
        }
    }

    std::deque<Step> m_steps;
    QTimer m_look;
};

void click(TFrmAddCard& dialog, const char* button) {
    control<QPushButton>(&dialog, button)->click();
}

// The dialog shows the card the picture holds.
void expectShows(TFrmAddCard& dialog, const CardRecord& card) {
    EXPECT_EQ(control<QLineEdit>(&dialog, "edtName")->text(), card.name);
    EXPECT_EQ(control<QLineEdit>(&dialog, "edtCompany")->text(), card.company);
    EXPECT_EQ(control<QLineEdit>(&dialog, "edtMobile")->text(), card.mobile);
    EXPECT_FALSE(control<QLabel>(&dialog, "imgScan")->pixmap().isNull());
}

class CardScanning : public CardsFixture {
protected:
    void TearDown() override {
        // Whatever the test did, no reading goes on after it.
        EXPECT_TRUE(QTest::qWaitFor([] { return !CardScanWorker::anyLeft(); }, 30000));
    }
    QString picture(const CardRecord& card, const QString& name, double scale = 1.0) {
        return DrawnCards::save(card, dir.path(), name, scale);
    }
};

} // namespace

TEST_F(CardScanning, EachPictureReadOpensTheDialogAndOneThatIsNotIsToldAbout) {
    const QString notAPicture = dir.path() + QStringLiteral("/发票.jpg");
    QFile file(notAPicture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("这不是一张图片\n");
    file.close();
    const QStringList files = {picture(kZhang, QStringLiteral("张.png")), notAPicture,
                               picture(kLi, QStringLiteral("李.jpg"))};

    User user({[](TFrmAddCard& dialog) {
                   expectShows(dialog, kZhang);
                   click(dialog, "RzBtnClose"); // skipped
               },
               [](TFrmAddCard& dialog) {
                   expectShows(dialog, kLi);
                   click(dialog, "RzBitBtn2");
               }});
    EXPECT_EQ(CardScanSession::run(dm, files, nullptr), 1);

    EXPECT_EQ(user.namesShown, (QStringList{kZhang.name, kLi.name}));
    const ShownMessage& box = test::oneBoxShown();
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("图片“发票.jpg”没有读出名片：\r\n")))
        << box.text.toStdString();
    EXPECT_GT(box.text.size(), QStringLiteral("图片“发票.jpg”没有读出名片：\r\n").size()); // and why
    EXPECT_EQ(box.caption, QStringLiteral("提示"));
    EXPECT_EQ(box.icon, QMessageBox::Warning);

    ASSERT_EQ(cardNumbers(), QList<int>{1});
    const QVariantMap stored = card(1);
    EXPECT_EQ(stored.value(QStringLiteral("Name")).toString(), kLi.name);
    EXPECT_EQ(stored.value(QStringLiteral("Company")).toString(), kLi.company);
    EXPECT_EQ(stored.value(QStringLiteral("Mobile")).toString(), kLi.mobile);
}

TEST_F(CardScanning, SaveAndExitEndsTheScanningAfterThatCard) {
    const QStringList files = {picture(kZhang, QStringLiteral("1.png")),
                               picture(kLi, QStringLiteral("2.png"))};
    User user({[](TFrmAddCard& dialog) {
        control<QLineEdit>(&dialog, "edtPost")->setText(QStringLiteral("经理")); // what the card lacks
        click(dialog, "RzBitBtn1");
    }});
    EXPECT_EQ(CardScanSession::run(dm, files, nullptr), 1);
    EXPECT_EQ(user.namesShown, QStringList{kZhang.name});
    EXPECT_TRUE(MessageBoxes::shown().isEmpty());
    ASSERT_EQ(cardNumbers(), QList<int>{1});
    EXPECT_EQ(card(1).value(QStringLiteral("Name")).toString(), kZhang.name);
    EXPECT_EQ(card(1).value(QStringLiteral("Post")).toString(), QStringLiteral("经理"));
}

// A worker left reading would stop at the second picture, waiting for the first to be taken, and
// never end: the fixture's check after the test would fail.
TEST_F(CardScanning, CancellingTheProgressStopsTheReading) {
    QStringList files = {picture(kZhang, QStringLiteral("大.png"), 4.0)};
    for (int i = 0; i < 5; ++i)
        files.append(picture(kLi, QStringLiteral("%1.png").arg(i)));
    User user({});
    user.onProgress = [](TfrmScanProgress& progress) {
        EXPECT_TRUE(
            control<QLabel>(&progress, "lblScan")->text().contains(QStringLiteral("第 1 张，共 6 张")));
        control<QPushButton>(&progress, "btnCancel")->click();
    };
    EXPECT_EQ(CardScanSession::run(dm, files, nullptr), 0);
    EXPECT_EQ(user.progressShown, 1);
    EXPECT_TRUE(user.namesShown.isEmpty());
    EXPECT_TRUE(MessageBoxes::shown().isEmpty());
    EXPECT_TRUE(cardNumbers().isEmpty());
}

TEST_F(CardScanning, TheCommandChoosesPicturesThroughTheFileDialog) {
    FileDialogs::setScripted(true); // the answers of earlier tests gone
    FileDialogs::setNextFileNames({picture(kZhang, QStringLiteral("a.bmp"))});
    User user({[](TFrmAddCard& dialog) { click(dialog, "RzBitBtn2"); }});
    EXPECT_EQ(CardScanSession::run(dm, nullptr), 1);
    ASSERT_EQ(FileDialogs::requests().size(), 1);
    const QString filter = FileDialogs::requests().first().filter;
    for (const char* pattern : {"*.jpg", "*.jpeg", "*.png", "*.tif", "*.tiff", "*.bmp", "*.JPG"})
        EXPECT_TRUE(filter.contains(QString::fromUtf8(pattern))) << pattern;
    EXPECT_EQ(card(1).value(QStringLiteral("Name")).toString(), kZhang.name);

    // A cancelled dialog reads nothing.
    EXPECT_EQ(CardScanSession::run(dm, nullptr), 0);
    EXPECT_EQ(user.namesShown.size(), 1);
}

// The engines load while the user chooses the pictures: the first card read waits only for its
// own reading.
TEST_F(CardScanning, TheEnginesAreLoadedWhileThePicturesAreChosen) {
    FileDialogs::setScripted(true);
    FileDialogs::setNextFileNames({picture(kZhang, QStringLiteral("a.png"))});
    bool loadedInTheDialog = false;
    FileDialogs::setWhileOpen(
        [&] { loadedInTheDialog = QTest::qWaitFor(CardScanWorker::anyWaitingForPictures, 30000); });
    User user({[](TFrmAddCard& dialog) {
        expectShows(dialog, kZhang);
        click(dialog, "RzBtnClose");
    }});
    EXPECT_EQ(CardScanSession::run(dm, nullptr), 0);
    EXPECT_TRUE(loadedInTheDialog);
    EXPECT_EQ(user.namesShown, QStringList{kZhang.name});
}

// A dialog cancelled while the engines load, or once they wait for the pictures: the worker ends
// and goes, engines and all.
TEST_F(CardScanning, ACancelledDialogLeavesNoWorkerBehind) {
    for (const bool loaded : {false, true}) {
        SCOPED_TRACE(loaded ? "cancelled once loaded" : "cancelled while loading");
        FileDialogs::setScripted(true);
        FileDialogs::setNextCancelled(QString());
        bool started = false;
        FileDialogs::setWhileOpen([&] {
            started = CardScanWorker::anyLeft();
            if (loaded) {
                EXPECT_TRUE(QTest::qWaitFor(CardScanWorker::anyWaitingForPictures, 30000));
            }
        });
        EXPECT_EQ(CardScanSession::run(dm, nullptr), 0);
        EXPECT_TRUE(started);
        EXPECT_TRUE(QTest::qWaitFor([] { return !CardScanWorker::anyLeft(); }, 30000));
    }
    EXPECT_TRUE(MessageBoxes::shown().isEmpty());
}
