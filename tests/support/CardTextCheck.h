#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace zanvoro {
class TDM;
}

namespace zanvoro::test {

// Search texts of every kind the quick search meets: Chinese, ASCII in mixed case, "%" and "_",
// quotes, characters outside the basic plane, a NUL, no match, empty.
const QStringList& searchTexts();

// The cards the engine's quick search statement lists for a column and a typed text.
std::vector<qint64> engineSearch(TDM& dm, const QString& column, const QString& text);
// The same, answered by the quick search's copy (which must be ready).
std::vector<qint64> copySearch(TDM& dm, const QString& column, const QString& text);

// Lets the notices of cards written on the program's connection arrive (what the event loop
// delivers between two actions of a person), then waits until the copy is read.
void waitForCardText(TDM& dm);
// Drops the copy and leaves it unread, so that the engine answers every search.
void dropCardText(TDM& dm);

// Waits for the copy, then checks that it gives the engine's answer for every search text in both
// searched columns.
void expectCopyMatchesEngine(TDM& dm);

} // namespace zanvoro::test
