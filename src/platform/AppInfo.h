#pragma once

#include <QString>

namespace zanvoro {

// The application title: caption of the general error display, task-bar text and tray tip.
inline QString appTitle() {
    return QStringLiteral("Zanvoro名片管理系统 V2.0");
}

} // namespace zanvoro
