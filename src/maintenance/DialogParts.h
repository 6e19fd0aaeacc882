#pragma once

#include <QRect>
#include <QString>

class QDialog;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace zanvoro {

// The pieces the maintenance dialogs share: a fixed dialog under a banner picture, the red notice
// over the banner, the bevelled panel with its progress bar along the bottom, the command buttons.
class DialogParts {
public:
    static void makeFixedDialog(QDialog* dialog, const QString& caption, int width, int height);
    // The picture stretched over the whole width at the top.
    static QLabel* banner(QDialog* dialog, const QString& picture, int height);
    // Red bold text on the banner's lower left corner, with the banner showing through.
    static QLabel* bannerNotice(QLabel* banner);
    static QFrame* bevelledPanel(QWidget* parent, const QRect& geometry);
    // A bar along the panel's bottom edge, over the panel's full inner width.
    static QProgressBar* progressBar(QFrame* panel);
    static QPushButton* button(const QString& text, int x, int y, QWidget* parent);
};

} // namespace zanvoro
