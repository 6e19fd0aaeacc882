/*
 * Tests the about box: its size, texts and banner, the water dropped by mouse moves over the
 * banner, the timer ticks that move the ripples and add random drops, and the close button. Each
 * test opens a new box. Tests that trace heights stop the 50 ms timer first, so only their own
 * calls change the surface.
 */
#include "TfrmAbout.h"

#include "BannerImage.h"
#include "Controls.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace zanvoro;
using zanvoro::test::control;

namespace {

class AboutBox : public ::testing::Test {
protected:
    void SetUp() override {
        box = std::make_unique<TfrmAbout>();
        box->show();
    }

    BannerImage* banner() const { return control<BannerImage>(box.get(), "imgBanner"); }
    QTimer* timer() const { return control<QTimer>(box.get(), "tmr1"); }

    // Moves the mouse over the banner with the given buttons held.
    void moveOver(QPoint at, Qt::MouseButtons buttons) {
        BannerImage* over = banner();
        // The held buttons travel in the buttons argument; the single button is NoButton, as in a
        // real move.
        QMouseEvent event(QEvent::MouseMove, QPointF(at), over->mapToGlobal(QPointF(at)), Qt::NoButton,
                          buttons, Qt::NoModifier);
        QApplication::sendEvent(over, &event);
    }

    std::unique_ptr<TfrmAbout> box;
};

} // namespace

TEST_F(AboutBox, ShowsTheProductUnderTheBannerAndAnimatesTwentyTimesASecond) {
    EXPECT_EQ(box->windowTitle(), QStringLiteral("关于..."));
    EXPECT_EQ(box->size(), QSize(372, 267));
    EXPECT_EQ(banner()->size(), QSize(350, 60));
    EXPECT_EQ(box->BannerCopy.size(), QSize(350, 60));
    EXPECT_EQ(box->BannerCopy.format(), QImage::Format_BGR888);
    EXPECT_EQ(box->WaterEffect->width(), 350);
    EXPECT_EQ(box->WaterEffect->height(), 60);
    EXPECT_TRUE(control<QLabel>(box.get(), "lblProduct")->text().contains(QStringLiteral("名片管理系统")));
    EXPECT_TRUE(control<QLabel>(box.get(), "lblVersion")->text().contains(QStringLiteral("2.0")));
    EXPECT_EQ(control<QPushButton>(box.get(), "btn1")->text(), QStringLiteral("关闭"));
    EXPECT_TRUE(timer()->isActive());
    EXPECT_EQ(timer()->interval(), 50);
    EXPECT_EQ(banner()->picture(), box->BannerCopy); // calm water when the box opens
}

TEST_F(AboutBox, MovingTheMouseDropsThirtyAndWithTheLeftButtonSixty) {
    timer()->stop();
    moveOver({40, 20}, Qt::NoButton);
    moveOver({200, 40}, Qt::LeftButton);
    // A right button drops like no button at all. Only the left one doubles the height.
    moveOver({300, 10}, Qt::RightButton);
    EXPECT_EQ(box->WaterEffect->heightAt(40, 20), 30);
    EXPECT_EQ(box->WaterEffect->heightAt(41, 20), 30);
    EXPECT_EQ(box->WaterEffect->heightAt(200, 40), 60);
    // Each drop is a radius-1 disc, so the next cell holds the same height as the point moved
    // over.
    EXPECT_EQ(box->WaterEffect->heightAt(200, 41), 60);
    EXPECT_EQ(box->WaterEffect->heightAt(300, 10), 30);
}

TEST_F(AboutBox, TheRipplesSpreadFromTickToTick) {
    timer()->stop();
    moveOver({175, 30}, Qt::LeftButton);
    QList<QImage> frames;
    for (int tick = 0; tick < 3; ++tick) {
        // Calls the timer's slot directly for one tick, then copies the banner's picture at that
        // frame.
        box->tmr1Timer();
        frames.append(banner()->picture().copy());
    }
    EXPECT_NE(frames.at(0), box->BannerCopy);
    EXPECT_NE(frames.at(1), frames.at(0));
    EXPECT_NE(frames.at(2), frames.at(1));
    // The banner far from the drop is not yet touched after three ticks.
    EXPECT_EQ(frames.at(2).copy(0, 0, 100, 60), box->BannerCopy.copy(0, 0, 100, 60));
}

TEST_F(AboutBox, RandomDropsKeepFalling) {
    timer()->stop();
    int raised = 0;
    // Stops at the first tick that leaves any raised cell. Up to 200 ticks give a random drop time
    // to fall.
    for (int tick = 0; tick < 200 && raised == 0; ++tick) {
        box->tmr1Timer();
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 350; ++x)
                raised += box->WaterEffect->heightAt(x, y) != 0 ? 1 : 0;
    }
    EXPECT_GT(raised, 0);
}

TEST_F(AboutBox, TheCloseButtonClosesTheBox) {
    control<QPushButton>(box.get(), "btn1")->click();
    EXPECT_FALSE(box->isVisible());
    // The close button accepts the dialog as well as hiding it.
    EXPECT_EQ(box->result(), QDialog::Accepted);
}
