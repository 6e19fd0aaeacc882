#pragma once

#include "TWaterEffect.h"

#include <QDialog>
#include <QImage>
#include <memory>

class QLabel;
class QPushButton;
class QTimer;

namespace zanvoro {

class BannerImage;

// The About box: the product name and version under a banner on which water ripples run. Random
// drops fall by themselves, and the mouse draws drops as it moves over the banner.
class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    // Frames a second: one wave step and one frame per tick.
    static constexpr int kTickMs = 50;
    // Drops under the mouse, and with the left button held.
    static constexpr int kMouseDrop = 30;
    static constexpr int kPressedDrop = 60;

    explicit TfrmAbout(QWidget* parent = nullptr);
    ~TfrmAbout() override;

    // The banner as loaded, the source of every frame.
    QImage BannerCopy;
    std::unique_ptr<TWaterEffect> WaterEffect;

    // One tick of the timer: a random drop now and then, one wave step and one frame.
    void tmr1Timer();

private:
    void buildWindow();
    void FormCreate();
    void imgBannerMouseMove(const QPoint& position, Qt::MouseButtons buttons);

    BannerImage* imgBanner = nullptr;
    QLabel* lblProduct = nullptr;
    QLabel* lblVersion = nullptr;
    QPushButton* btn1 = nullptr;
    QTimer* tmr1 = nullptr;
};

} // namespace zanvoro
