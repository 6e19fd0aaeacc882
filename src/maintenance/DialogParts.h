#pragma once

#include <QRect>
#include <QString>
#include <initializer_list>
#include <utility>

class QDialog;
class QFrame;
class QLabel;
class QObject;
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
    // Gives each control its own name as its object name, by which it can be found.
    static void nameControls(std::initializer_list<std::pair<QObject*, QString>> controls);
};

} // namespace zanvoro
