/*
 * Opens addresses and starts desktop programs behind a process-wide script switch. When scripted,
 * each call only records a line of text and reports success. Otherwise open() turns user input
 * into a URL for the desktop's handler, and startFirstInstalled() searches the executable path for
 * the candidates in order, starting the first one found as a detached process.
 */
#include "DesktopShell.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace zanvoro {
namespace {

struct Script {
    bool scripted = false;
    QStringList requests;
};

Script& script() {
    static Script s;
    return s;
}

} // namespace

bool DesktopShell::open(const QString& address) {
    if (script().scripted) {
        script().requests.append(QStringLiteral("open ") + address);
        return true;
    }
    // fromUserInput also accepts loose input, such as a bare host name or a local path, not only
    // full URLs.
    const QUrl url = QUrl::fromUserInput(address);
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool DesktopShell::startFirstInstalled(const QStringList& candidates) {
    if (script().scripted) {
        // The whole request is recorded as one line, e.g. "start kcalc|xcalc" for those two
        // candidates.
        script().requests.append(QStringLiteral("start ") + candidates.join(QLatin1Char('|')));
        return true;
    }
    for (const QString& program : candidates) {
        const QString path = QStandardPaths::findExecutable(program);
        if (!path.isEmpty())
            return QProcess::startDetached(path, {});
    }
    return false;
}

// The order of these names is the order of preference for startFirstInstalled().
QStringList DesktopShell::textEditors() {
    return {QStringLiteral("gnome-text-editor"),
            QStringLiteral("gedit"),
            QStringLiteral("kwrite"),
            QStringLiteral("kate"),
            QStringLiteral("mousepad"),
            QStringLiteral("pluma"),
            QStringLiteral("xed"),
            QStringLiteral("featherpad"),
            QStringLiteral("leafpad"),
            QStringLiteral("xedit")};
}

QStringList DesktopShell::calculators() {
    return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),         QStringLiteral("galculator"),
            QStringLiteral("mate-calc"),        QStringLiteral("qalculate-gtk"), QStringLiteral("xcalc")};
}

void DesktopShell::setScripted(bool scripted) {
    script().scripted = scripted;
    // Switching either way clears the record, so each test starts with an empty list.
    script().requests.clear();
}

const QStringList& DesktopShell::requests() {
    return script().requests;
}

} // namespace zanvoro
