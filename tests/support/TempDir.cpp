/*
 * Holds a temporary folder that removes itself, and makes a card database in it at the path
 * CardDatabase::locate gives for that folder.
 */
#include "TempDir.h"

#include "CardDatabase.h"

namespace zanvoro::test {

TempDir::TempDir() {
    m_dir.setAutoRemove(true);
}

QString TempDir::makeCardDatabase() const {
    const QString path = CardDatabase::locate(m_dir.path());
    CardDatabase::create(path);
    return path;
}

} // namespace zanvoro::test
