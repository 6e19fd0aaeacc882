/*
 * Builds and runs the program's message boxes, or, when scripted, records them and answers from a
 * queue. run() is the one path behind show() and showFailure(). Scripted, it appends a
 * ShownMessage, runs the whileShown hook, and then takes a queued answer or picks one from the
 * buttons. Otherwise create() builds a QMessageBox widened for its caption, and exec() returns the
 * pressed button. The script state is process-wide, and setScripted() clears the queue, the record
 * and the hook together.
 */
#include "MessageBoxes.h"

#include <QGridLayout>
#include <QQueue>

namespace zanvoro {
namespace {

// The title bar's own icon and its minimise, maximise and close buttons, with margins.
constexpr int kTitleBarAllowance = 160;

struct Script {
    bool scripted = false;
    QQueue<QMessageBox::StandardButton> answers;
    QList<ShownMessage> shown;
    std::function<void()> whileShown;
};

Script& script() {
    static Script s;
    return s;
}

// With no queued answer, the box counts as closed with its most passive button: Ok first, then No,
// then Cancel; e.g. Yes|No|Cancel answers No, and a box with only Yes answers NoButton.
QMessageBox::StandardButton unscriptedAnswer(QMessageBox::StandardButtons buttons) {
    if (buttons.testFlag(QMessageBox::Ok))
        return QMessageBox::Ok;
    if (buttons.testFlag(QMessageBox::No))
        return QMessageBox::No;
    if (buttons.testFlag(QMessageBox::Cancel))
        return QMessageBox::Cancel;
    return QMessageBox::NoButton;
}

QMessageBox::StandardButton run(QWidget* parent, const QString& text, const QString& caption,
                                QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton defaultButton, const QString& detail) {
    Script& s = script();
    if (s.scripted) {
        s.shown.append({text, caption, icon, buttons, detail});
        // The hook runs after the message is recorded and before the answer is taken, so it can
        // find the message in shown() and still queue the answer.
        if (s.whileShown)
            s.whileShown();
        return s.answers.isEmpty() ? unscriptedAnswer(buttons) : s.answers.dequeue();
    }
    const std::unique_ptr<QMessageBox> box =
        MessageBoxes::create(parent, text, caption, icon, buttons, defaultButton, detail);
    // For a box built from standard buttons, exec() returns the pressed button's StandardButton
    // value, so the cast maps it directly.
    return static_cast<QMessageBox::StandardButton>(box->exec());
}

} // namespace

QMessageBox::StandardButton MessageBoxes::show(QWidget* parent, const QString& text, const QString& caption,
                                               QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                               QMessageBox::StandardButton defaultButton) {
    return run(parent, text, caption, icon, buttons, defaultButton, QString());
}

void MessageBoxes::showFailure(QWidget* parent, const QString& text, const QString& caption,
                               QMessageBox::Icon icon, const QString& cause) {
    // A failure box has only Ok, with the cause placed in the expandable details instead of the
    // main text.
    run(parent, text, caption, icon, QMessageBox::Ok, QMessageBox::NoButton, cause);
}

std::unique_ptr<QMessageBox> MessageBoxes::create(QWidget* parent, const QString& text,
                                                  const QString& caption, QMessageBox::Icon icon,
                                                  QMessageBox::StandardButtons buttons,
                                                  QMessageBox::StandardButton defaultButton,
                                                  const QString& detail) {
    auto box = std::make_unique<QMessageBox>(icon, caption, text, buttons, parent);
    // NoButton leaves the choice of default button to QMessageBox itself.
    if (defaultButton != QMessageBox::NoButton)
        box->setDefaultButton(defaultButton);
    if (!detail.isEmpty())
        box->setDetailedText(detail);
    // A message box sizes itself to its text; a short text would cut a long caption off in the
    // title bar. A spacer across the box's bottom row keeps room for the caption in a bold title
    // font and for the title bar's icon and buttons.
    QFont titleFont = box->font();
    titleFont.setBold(true);
    // Example: a caption 200 pixels wide in the bold font asks for a spacer 360 pixels wide.
    const int captionWidth = QFontMetrics(titleFont).horizontalAdvance(caption) + kTitleBarAllowance;
    // The spacer spans every column in a new last row; a box whose layout is not a grid is left
    // unwidened.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(new QSpacerItem(captionWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    return box;
}

void MessageBoxes::setScripted(bool scripted) {
    script().scripted = scripted;
    script().answers.clear();
    script().shown.clear();
    script().whileShown = nullptr;
}

bool MessageBoxes::isScripted() {
    return script().scripted;
}

void MessageBoxes::setNextAnswer(QMessageBox::StandardButton answer) {
    script().answers.enqueue(answer);
}

void MessageBoxes::setWhileShown(std::function<void()> whileShown) {
    script().whileShown = std::move(whileShown);
}

const QList<ShownMessage>& MessageBoxes::shown() {
    return script().shown;
}

void MessageBoxes::clearShown() {
    // Clears only the record; the queued answers and the hook stay as they are.
    script().shown.clear();
}

} // namespace zanvoro
