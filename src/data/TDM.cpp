/*
 * Holds the connection to the card database and keeps the quick search's text copy and the undo in
 * step with it. Creation puts the located file right, opens it and rereads the copy. A file swap
 * first stops every reader of the file, then reopens and restarts them whatever the swap did.
 */
#include "TDM.h"

#include "CardDatabase.h"
#include "DatabaseReaders.h"
#include "InterruptedWrites.h"

#include <QDir>
#include <QFileInfo>

namespace zanvoro {

TDM::TDM(QString appDir)
    : conn(CardDatabase::locate(appDir))
    , m_appDir(std::move(appDir)) {}

void TDM::DataModuleCreate() {
    // Closing first lets a second call locate the file again.
    conn.close();
    conn.setFilePath(CardDatabase::locate(m_appDir));
    InterruptedWrites::repair(conn.filePath());
    if (QFileInfo::exists(conn.filePath()))
        CardDatabase::restrictExisting(conn.filePath());
    else
        CardDatabase::create(conn.filePath());
    conn.open();
    m_created = true;
    cardText.rebuild();
}

void TDM::replaceDatabaseFile(const std::function<void()>& swap) {
    const bool reopen = m_created;
    DatabaseReaders::stopAll();
    cardText.stop();
    conn.close();
    // Whatever happens, conn is opened again, the copy read anew and the readers started again, on
    // the file then in place.
    const auto afterwards = [this, reopen] {
        if (reopen)
            cardText.rebuild();
        DatabaseReaders::resumeAll();
    };
    try {
        swap();
        undo.forget();
    } catch (...) {
        // A failed reopen here is only logged, so the caller still gets the swap's own error.
        if (reopen) {
            try {
                conn.open();
            } catch (const std::exception& error) {
                qWarning("The database could not be opened again: %s", error.what());
            }
        }
        afterwards();
        throw;
    }
    try {
        if (reopen)
            conn.open();
    } catch (...) {
        afterwards();
        throw;
    }
    afterwards();
}

void TDM::applyCardChanges(const CardChangeFeed::Changes& changes) {
    // A change to the whole table rereads the copy; otherwise only the changed cards are reread.
    if (changes.wholeTable)
        cardText.rebuild();
    else
        cardText.cardsChanged(QList<qint64>(changes.keys.begin(), changes.keys.end()));
}

QString TDM::shownDatabasePath() const {
    return QDir(m_appDir).filePath(CardDatabase::directoryName() + u'/' + CardDatabase::fileName());
}

} // namespace zanvoro
