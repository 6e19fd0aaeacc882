#pragma once

#include <QQueue>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace zanvoro {

// Every file dialog of the program goes through here. A name is returned whether the user
// confirmed or cancelled the dialog; a cancelled dialog gives the name it was opened with. Tests
// script the next dialogs: confirmed with a name, or cancelled after a file was selected in them.
class FileDialogs {
public:
    struct Request {
        QString filter;        // e.g. "*.KX" or "*.mdb"
        QString defaultSuffix; // added when the user types no extension
        QString proposedName;  // file name the dialog opens with
    };

    static QString saveFileName(QWidget* parent, const Request& request);
    static QString openFileName(QWidget* parent, const Request& request);
    // One or more existing files; none when the dialog is cancelled.
    static QStringList openFileNames(QWidget* parent, const Request& request);

    // The name a closed dialog gives: what the user chose in it if confirmed, the name it was
    // opened with if cancelled.
    static QString takenName(const Request& request, bool accepted, const QString& selected);

    static void setScripted(bool scripted);
    // The next dialog is confirmed with this name.
    static void setNextFileName(const QString& name);
    // The next dialog of several files is confirmed with these names.
    static void setNextFileNames(const QStringList& names);
    // The next dialog is cancelled after the user selected (clicked or typed) this name in it.
    static void setNextCancelled(const QString& selected);
    // While each scripted dialog is open, before it is answered, this runs: what the user's time in
    // the dialog lets happen meanwhile.
    static void setWhileOpen(std::function<void()> whileOpen);
    static const QList<Request>& requests();
};

} // namespace zanvoro
