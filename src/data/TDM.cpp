#include "TDM.h"

#include "CardDatabase.h"
#include "InterruptedWrites.h"

#include <QDir>
#include <QFileInfo>

namespace zanvoro {

TDM::TDM(QString appDir)
    : conn(CardDatabase::locate(appDir))
    , m_appDir(std::move(appDir)) {}

void TDM::DataModuleCreate() {
    conn.close();
    conn.setFilePath(CardDatabase::locate(m_appDir));
    InterruptedWrites::repair(conn.filePath());
    if (QFileInfo::exists(conn.filePath()))
        CardDatabase::restrictExisting(conn.filePath());
    else
        CardDatabase::create(conn.filePath());
    conn.open();
    cardText.rebuild();
}

QString TDM::shownDatabasePath() const {
    return QDir(m_appDir).filePath(CardDatabase::directoryName() + u'/' + CardDatabase::fileName());
}

} // namespace zanvoro
