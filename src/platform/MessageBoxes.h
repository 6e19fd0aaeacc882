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
    QString detail; // the box's detailed text; empty: none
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

    // A box with an OK button that tells what failed, and why behind its "show details" button:
    // the cause of a failure whose text says only that something went wrong.
    static void showFailure(QWidget* parent, const QString& text, const QString& caption,
                            QMessageBox::Icon icon, const QString& cause);

    // The box that show() runs when not scripted: wide enough for its whole caption to show in
    // the title bar.
    static std::unique_ptr<QMessageBox> create(QWidget* parent, const QString& text, const QString& caption,
                                               QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                               QMessageBox::StandardButton defaultButton,
                                               const QString& detail = {});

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
