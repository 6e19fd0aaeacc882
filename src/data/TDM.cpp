#include "TDM.h"

#include "CardDatabase.h"

#include <QFileInfo>

namespace zanvoro {

TDM::TDM(QString appDir)
    : conn(CardDatabase::locate(appDir))
    , m_appDir(std::move(appDir)) {}

void TDM::DataModuleCreate() {
    conn.close();
    conn.setFilePath(CardDatabase::locate(m_appDir));
    if (!QFileInfo::exists(conn.filePath()))
        CardDatabase::create(conn.filePath());
    conn.open();
}

} // namespace zanvoro
