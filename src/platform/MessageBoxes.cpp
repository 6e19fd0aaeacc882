#include "MessageBoxes.h"

#include <QQueue>

namespace zanvoro {
namespace {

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

QMessageBox::StandardButton unscriptedAnswer(QMessageBox::StandardButtons buttons) {
    if (buttons.testFlag(QMessageBox::Ok))
        return QMessageBox::Ok;
    if (buttons.testFlag(QMessageBox::No))
        return QMessageBox::No;
    if (buttons.testFlag(QMessageBox::Cancel))
        return QMessageBox::Cancel;
    return QMessageBox::NoButton;
}

} // namespace

QMessageBox::StandardButton MessageBoxes::show(QWidget* parent, const QString& text, const QString& caption,
                                               QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                               QMessageBox::StandardButton defaultButton) {
    Script& s = script();
    if (s.scripted) {
        s.shown.append({text, caption, icon, buttons});
        if (s.whileShown)
            s.whileShown();
        return s.answers.isEmpty() ? unscriptedAnswer(buttons) : s.answers.dequeue();
    }
    QMessageBox box(icon, caption, text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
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
    script().shown.clear();
}

} // namespace zanvoro
