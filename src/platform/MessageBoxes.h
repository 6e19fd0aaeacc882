#pragma once

#include <QList>
#include <QMessageBox>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace zanvoro {

// What one message box showed; kept while message boxes are scripted.
struct ShownMessage {
    QString text;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

// Every message box of the program goes through here. Tests switch it to scripted mode: no box
// appears, each one is recorded, and the answer comes from a queue (or, with an empty queue, OK
// where offered and otherwise the "negative" button).
class MessageBoxes {
public:
    static QMessageBox::StandardButton
    show(QWidget* parent, const QString& text, const QString& caption, QMessageBox::Icon icon,
         QMessageBox::StandardButtons buttons = QMessageBox::Ok,
         QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

    // The box that show() runs when not scripted: wide enough for its whole caption to show in
    // the title bar.
    static std::unique_ptr<QMessageBox> create(QWidget* parent, const QString& text, const QString& caption,
                                               QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                               QMessageBox::StandardButton defaultButton);

    static void setScripted(bool scripted);
    static bool isScripted();
    static void setNextAnswer(QMessageBox::StandardButton answer);
    // Runs while each scripted box would be on the screen, before it is answered: a test can let
    // the event loop run there as a real box's own loop does. Empty: nothing runs.
    static void setWhileShown(std::function<void()> whileShown);
    static const QList<ShownMessage>& shown();
    static void clearShown();
};

} // namespace zanvoro
