#include "FileDialogs.h"

#include <QFileDialog>

namespace zanvoro {
namespace {

struct Script {
    bool scripted = false;
    QQueue<QString> names;
    QList<FileDialogs::Request> requests;
};

Script& script() {
    static Script s;
    return s;
}

QString runDialog(QWidget* parent, const FileDialogs::Request& request, QFileDialog::AcceptMode mode) {
    Script& s = script();
    if (s.scripted) {
        s.requests.append(request);
        return s.names.isEmpty() ? request.proposedName : s.names.dequeue();
    }
    QFileDialog dialog(parent);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(request.filter);
    dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!request.proposedName.isEmpty())
        dialog.selectFile(request.proposedName);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    const QStringList files = dialog.selectedFiles();
    if (!accepted && request.proposedName.isEmpty() && files.value(0) == dialog.directory().absolutePath())
        return {};
    return files.value(0, request.proposedName);
}

} // namespace

QString FileDialogs::saveFileName(QWidget* parent, const Request& request) {
    return runDialog(parent, request, QFileDialog::AcceptSave);
}

QString FileDialogs::openFileName(QWidget* parent, const Request& request) {
    return runDialog(parent, request, QFileDialog::AcceptOpen);
}

void FileDialogs::setScripted(bool scripted) {
    script().scripted = scripted;
    script().names.clear();
    script().requests.clear();
}

void FileDialogs::setNextFileName(const QString& name) {
    script().names.enqueue(name);
}

const QList<FileDialogs::Request>& FileDialogs::requests() {
    return script().requests;
}

} // namespace zanvoro
