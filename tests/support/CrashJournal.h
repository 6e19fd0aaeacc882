#pragma once

#include <QString>

namespace zanvoro::test {

// Leaves the card database at path as a crash in the middle of a transaction leaves it: the file
// holds some of the pages the transaction changed (every postal code's 地区名称 gets an "x"), and
// <path>-journal those pages as they were, ready to be rolled back.
void leaveCrashJournal(const QString& path);

// How many postal codes carry that "x" in the file at path as it stands, its journal ignored.
int changedRegionsIgnoringJournal(const QString& path);

} // namespace zanvoro::test
