// 扫描名片...: pictures chosen through the file dialog, each card read checked in the new-card dialog
// over the main window, and the list refreshed afterwards as after 增加名片.
#include "CardScanWorker.h"
#include "Controls.h"
#include "DrawnCards.h"
#include "FileDialogs.h"
#include "MainWindowFixture.h"
#include "MessageBoxes.h"
#include "TFrmAddCard.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace zanvoro;
using zanvoro::test::control;
using zanvoro::test::DrawnCards;
using zanvoro::test::MainWindowFixture;

namespace {

using ScanCommand = MainWindowFixture;

} // namespace

// A drawn picture of the card is queued as the only chosen file. click blocks while the scan runs,
// so a 5 ms timer polls for the modal TFrmAddCard and saves it. The grid and the NameCard row are
// checked afterwards.
TEST_F(ScanCommand, ACardReadAndStoredIsListedWhenTheScanningEnds) {
    CardRecord read;
    read.name = QStringLiteral("孙丽");
    read.company = QStringLiteral("南京东方电子有限公司");
    read.mobile = QStringLiteral("13512345678");
    FileDialogs::setScripted(true);
    FileDialogs::setNextFileNames({DrawnCards::save(read, dir.path(), QStringLiteral("孙丽.jpg"))});

    bool overTheMainWindow = false;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<TFrmAddCard*>(QApplication::activeModalWidget());
        // The answered property marks a dialog already handled, so timer ticks that arrive before
        // it closes do not click it again.
        if (!dialog || !dialog->isVisible() || dialog->property("answered").toBool())
            return;
        dialog->setProperty("answered", true);
        // Records whether the new-card dialog is parented to the main window.
        overTheMainWindow = dialog->parentWidget() == main.get();
        control<QPushButton>(dialog, "RzBitBtn1")->click(); // 保存退出
    });
    look.start(5);
    click("itmScanCard");
    look.stop();

    EXPECT_TRUE(overTheMainWindow);
    EXPECT_TRUE(MessageBoxes::shown().isEmpty());
    EXPECT_TRUE(gridNames().contains(read.name));
    EXPECT_EQ(count(QStringLiteral("select count(*) from NameCard where Name = '孙丽' and Company = "
                                   "'南京东方电子有限公司' and Mobile = '13512345678'")),
              1);
    // Scan workers can still exist after the command returns, so the test waits up to 30 s until
    // none are left.
    EXPECT_TRUE(QTest::qWaitFor([] { return !CardScanWorker::anyLeft(); }, 30000));
}
