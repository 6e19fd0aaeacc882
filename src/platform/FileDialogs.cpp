/*
 * Sends every file dialog down one scripted-or-real path. When the process-wide Script is on, each
 * request is recorded, the whileOpen hook runs, and a prepared answer is taken from a queue;
 * otherwise a QFileDialog is built from the request. Single-file dialogs always finish in
 * takenName(), so a cancelled one gives back the proposed name, while openFileNames() gives an
 * empty list. setScripted() resets the queue, the record and the hook together.
 */
#include "FileDialogs.h"

#include <QFileDialog>

namespace zanvoro {
namespace {

// One queued answer; accepted defaults to true, so an answer holding just a name means a confirmed
// dialog.
struct Answer {
    QString selected;
    bool accepted = true;
    QStringList several; // for a dialog of several files
};

struct Script {
    bool scripted = false;
    QQueue<Answer> answers;
    QList<FileDialogs::Request> requests;
    std::function<void()> whileOpen;
};

Script& script() {
    static Script s;
    return s;
}

QString runDialog(QWidget* parent, const FileDialogs::Request& request, QFileDialog::AcceptMode mode) {
    Script& s = script();
    if (s.scripted) {
        s.requests.append(request);
        // The hook runs after the request is recorded and before an answer is taken, so it can
        // still queue the answer or change files the caller will look at.
        if (s.whileOpen)
            s.whileOpen();
        // With no answer queued, the dialog counts as cancelled and gives back the proposed name.
        if (s.answers.isEmpty())
            return FileDialogs::takenName(request, false, QString());
        const Answer answer = s.answers.dequeue();
        return FileDialogs::takenName(request, answer.accepted, answer.selected);
    }
    QFileDialog dialog(parent);
    dialog.setAcceptMode(mode);
    // A save dialog takes a name that need not exist yet; an open dialog takes only an existing
    // file.
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(request.filter);
    dialog.setDefaultSuffix(request.defaultSuffix);
    // Overwrite confirmation is left to the callers: the dialog hands back an existing name
    // without asking.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!request.proposedName.isEmpty())
        dialog.selectFile(request.proposedName);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // value(0) yields an empty string when nothing is selected, instead of reading past the end of
    // the list.
    return FileDialogs::takenName(request, accepted, dialog.selectedFiles().value(0));
}

} // namespace

QString FileDialogs::saveFileName(QWidget* parent, const Request& request) {
    return runDialog(parent, request, QFileDialog::AcceptSave);
}

QString FileDialogs::openFileName(QWidget* parent, const Request& request) {
    return runDialog(parent, request, QFileDialog::AcceptOpen);
}

QStringList FileDialogs::openFileNames(QWidget* parent, const Request& request) {
    Script& s = script();
    if (s.scripted) {
        s.requests.append(request);
        if (s.whileOpen)
            s.whileOpen();
        if (s.answers.isEmpty())
            return {};
        const Answer answer = s.answers.dequeue();
        if (!answer.accepted)
            return {};
        // An answer from setNextFileName carries no list, so its one name is returned; one from
        // setNextFileNames returns its whole list.
        return answer.several.isEmpty() ? QStringList{answer.selected} : answer.several;
    }
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilter(request.filter);
    if (!request.proposedName.isEmpty())
        dialog.selectFile(request.proposedName);
    // Unlike the single-file dialogs, cancelling here gives no name at all.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

QString FileDialogs::takenName(const Request& request, bool accepted, const QString& selected) {
    // A cancelled dialog still holds whatever the user clicked or typed before giving up on it.
    return accepted ? selected : request.proposedName;
}

void FileDialogs::setScripted(bool scripted) {
    script().scripted = scripted;
    script().answers.clear();
    script().requests.clear();
    script().whileOpen = {};
}

void FileDialogs::setWhileOpen(std::function<void()> whileOpen) {
    script().whileOpen = std::move(whileOpen);
}

void FileDialogs::setNextFileName(const QString& name) {
    script().answers.enqueue({name, true, {}});
}

void FileDialogs::setNextFileNames(const QStringList& names) {
    // The first name also fills selected, so this answer can serve a single-file dialog too.
    script().answers.enqueue({names.value(0), true, names});
}

// The selected name is recorded, but takenName() discards it for a cancelled dialog and returns
// the proposed name.
void FileDialogs::setNextCancelled(const QString& selected) {
    script().answers.enqueue({selected, false, {}});
}

const QList<FileDialogs::Request>& FileDialogs::requests() {
    return script().requests;
}

} // namespace zanvoro
