/*
 * Runs the About dialog: buildWindow lays out fixed widgets, FormCreate loads the banner and sizes
 * a TWaterEffect to it, and a timer then drives the ripples. Each tick may add a random drop, then
 * Animate steps the surface and redraws the banner's own picture from BannerCopy, which stays
 * unchanged as the source of every frame. Mouse moves over the banner add drops at the pointer.
 */
#include "TfrmAbout.h"

#include "AppFonts.h"
#include "BannerImage.h"
#include "ProcessRandom.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace zanvoro {
namespace {

const QString kBanner = QStringLiteral(":/pictures/banner_about.jpg");

// One tick in eight brings a random drop, 50 to 549 high, of radius 1.
constexpr int kDropChance = 8;
constexpr int kLowestDrop = 50;
constexpr int kDropHeights = 500;

} // namespace

// The order matters: FormCreate uses imgBanner, which buildWindow creates, and the timer starts
// last so no tick can reach tmr1Timer before WaterEffect exists.
TfrmAbout::TfrmAbout(QWidget* parent)
    : QDialog(parent) {
    buildWindow();
    FormCreate();
    connect(btn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(imgBanner, &BannerImage::mouseMoved, this, &TfrmAbout::imgBannerMouseMove);
    tmr1 = new QTimer(this);
    tmr1->setObjectName(QStringLiteral("tmr1"));
    tmr1->setInterval(kTickMs);
    connect(tmr1, &QTimer::timeout, this, &TfrmAbout::tmr1Timer);
    tmr1->start();
}

TfrmAbout::~TfrmAbout() = default;

void TfrmAbout::buildWindow() {
    setWindowTitle(QStringLiteral("关于..."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(AppFonts::song(13));
    setFixedSize(372, 267);

    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame->setLineWidth(1);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(1, 1, 1, 1);
    imgBanner = new BannerImage(frame);
    imgBanner->setObjectName(QStringLiteral("imgBanner"));
    imgBanner->setAccessibleName(QStringLiteral("横幅"));
    frameLayout->addWidget(imgBanner);
    frame->move(10, 10);

    lblProduct = new QLabel(QStringLiteral("Zanvoro名片管理系统"), this);
    lblProduct->setObjectName(QStringLiteral("lblProduct"));
    lblProduct->setFont(AppFonts::song(16, true));
    lblProduct->setGeometry(24, 96, 330, 24);
    lblVersion = new QLabel(QStringLiteral("版本：V2.0"), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setGeometry(24, 130, 330, 20);
    auto* purpose = new QLabel(QStringLiteral("个人名片的分类、查询、导出与备份"), this);
    purpose->setGeometry(24, 156, 330, 20);

    // The strip along the bottom: a bevel line on top, the close button at the right.
    auto* line = new QFrame(this);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    // The strip starts 42 pixels above the bottom, at y 225; the button sits 9 pixels below that
    // at y 234, and 12 pixels from the right edge at x 285 (372 - 12 - 75).
    line->setGeometry(0, 267 - 42, 372, 2);
    btn1 = new QPushButton(QStringLiteral("关闭"), this);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn1->setGeometry(372 - 12 - 75, 267 - 42 + 9, 75, 25);
    btn1->setDefault(true);

    // Centering uses the fixed size set above, so rect().center() is the dialog's real middle.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmAbout::FormCreate() {
    // Converted to 24 bits a pixel in blue, green, red order, the layout TWaterEffect reads and
    // writes.
    BannerCopy = QImage(kBanner).convertToFormat(QImage::Format_BGR888);
    // The frames are drawn into a picture of their own; until the first tick it shows the banner.
    imgBanner->setPicture(BannerCopy.copy());
    imgBanner->parentWidget()->adjustSize();
    WaterEffect = std::make_unique<TWaterEffect>();
    // The area matches the banner, since Refract draws nothing when the source size differs.
    WaterEffect->Resize(BannerCopy.width(), BannerCopy.height());
}

void TfrmAbout::tmr1Timer() {
    if (ProcessRandom::below(kDropChance) == 1)
        WaterEffect->AddDrop(-1, -1, 1, kLowestDrop + ProcessRandom::below(kDropHeights));
    WaterEffect->Animate(BannerCopy, imgBanner->picture());
    imgBanner->update();
}

void TfrmAbout::imgBannerMouseMove(const QPoint& position, Qt::MouseButtons buttons) {
    // A drop is added on every mouse move; it is twice as high, 60 against 30, while the left
    // button is held.
    WaterEffect->AddDrop(position.x(), position.y(), 1,
                         buttons.testFlag(Qt::LeftButton) ? kPressedDrop : kMouseDrop);
}

} // namespace zanvoro
