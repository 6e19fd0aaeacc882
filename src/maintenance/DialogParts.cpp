/*
 * Builds the shared widgets of the maintenance dialogs at fixed pixel positions, each created as a
 * child of the widget passed, which then owns it. The notice is placed from the banner's size and
 * the bar from the panel's, so the banner and the panel must be sized before them.
 */
#include "DialogParts.h"

#include "AppFonts.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>

namespace zanvoro {
namespace {

constexpr int kBarHeight = 16;

} // namespace

void DialogParts::makeFixedDialog(QDialog* dialog, const QString& caption, int width, int height) {
    dialog->setWindowTitle(caption);
    dialog->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    dialog->setFont(AppFonts::song(13));
    dialog->setFixedSize(width, height);
}

QLabel* DialogParts::banner(QDialog* dialog, const QString& picture, int height) {
    auto* label = new QLabel(dialog);
    label->setPixmap(QPixmap(picture));
    label->setScaledContents(true);
    label->setGeometry(0, 0, dialog->width(), height);
    return label;
}

QLabel* DialogParts::bannerNotice(QLabel* banner) {
    auto* label = new QLabel(banner);
    label->setFont(AppFonts::song(13, true));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(palette);
    label->setAutoFillBackground(false);
    // Inset 8 pixels at each side and 22 up from the bottom: on a 300×80 banner the notice sits at
    // (8, 58) and is 284×18.
    label->setGeometry(8, banner->height() - 22, banner->width() - 16, 18);
    return label;
}

QFrame* DialogParts::bevelledPanel(QWidget* parent, const QRect& geometry) {
    auto* panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);
    panel->setGeometry(geometry);
    return panel;
}

QProgressBar* DialogParts::progressBar(QFrame* panel) {
    auto* bar = new QProgressBar(panel);
    const int frame = panel->frameWidth();
    // Inside the frame at the bottom: for a 400×100 panel with a 2-pixel frame, the bar is at (2,
    // 82) and is 396×16.
    bar->setGeometry(frame, panel->height() - frame - kBarHeight, panel->width() - 2 * frame, kBarHeight);
    bar->setTextVisible(false);
    bar->setRange(0, 425);
    bar->setValue(0);
    return bar;
}

QPushButton* DialogParts::button(const QString& text, int x, int y, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setGeometry(x, y, 75, 25);
    // Focus alone does not make it the dialog's default button, which Enter would press.
    button->setAutoDefault(false);
    return button;
}

void DialogParts::nameControls(std::initializer_list<std::pair<QObject*, QString>> controls) {
    for (const auto& [control, name] : controls)
        control->setObjectName(name);
}

} // namespace zanvoro
