#pragma once

#include <QQueue>
#include <QString>

class QWidget;

namespace zanvoro {

// Every file dialog of the program goes through here. The name is returned whether the user
// confirmed or cancelled the dialog (a cancelled dialog gives the name it was opened with, or
// the last name selected in it). Tests script the next names.
class FileDialogs {
public:
    struct Request {
        QString filter;        // e.g. "*.KX" or "*.mdb"
        QString defaultSuffix; // added when the user types no extension
        QString proposedName;  // file name the dialog opens with
    };

    static QString saveFileName(QWidget* parent, const Request& request);
    static QString openFileName(QWidget* parent, const Request& request);

    static void setScripted(bool scripted);
    static void setNextFileName(const QString& name);
    static const QList<Request>& requests();
};

} // namespace zanvoro
