/*
 * Checks that exactly one message box has been shown and returns it; otherwise it fails the test
 * at the caller's place, listing each shown text in quotes.
 */
#include "OneBoxShown.h"

#include "Controls.h"

#include <QStringList>

namespace zanvoro::test {

const ShownMessage& oneBoxShown(const std::source_location& where) {
    const QList<ShownMessage>& shown = MessageBoxes::shown();
    if (shown.size() != 1) {
        QStringList texts;
        for (const ShownMessage& box : shown)
            texts.append(u'"' + box.text + u'"');
        failHere(std::to_string(shown.size()) +
                     " message boxes shown instead of one: " + texts.join(QStringLiteral(", ")).toStdString(),
                 where);
    }
    return shown.first();
}

} // namespace zanvoro::test
