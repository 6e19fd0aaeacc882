#include "CardScanSession.h"

#include "CardScanWorker.h"
#include "FileDialogs.h"
#include "MessageBoxes.h"
#include "ScannedCard.h"
#include "TFrmAddCard.h"
#include "TfrmScanProgress.h"

#include <QFileInfo>
#include <memory>

namespace zanvoro {
namespace {

// Ends the worker however the session ends; the worker then deletes itself.
struct WorkerEnd {
    void operator()(CardScanWorker* worker) const { worker->finish(); }
};

using Worker = std::unique_ptr<CardScanWorker, WorkerEnd>;

Worker startedWorker() {
    Worker worker(new CardScanWorker);
    worker->start();
    return worker;
}

// The cards of the pictures handed to the worker, one after another; returns how many the user stored.
int scan(TDM& dm, CardScanWorker& worker, QWidget* parent) {
    const QStringList& files = worker.files();
    TfrmScanProgress progress(parent);
    int stored = 0;
    for (int number = 1; number <= files.size(); ++number) {
        std::optional<CardScanResult> result = worker.take();
        while (!result && !worker.atEnd()) {
            if (!progress.waitFor(worker, number))
                return stored; // cancelled
            result = worker.take();
        }
        progress.hide();
        if (!result) { // the reading ended early
            if (const QString failure = worker.failure(); !failure.isEmpty())
                MessageBoxes::show(parent, failure, QStringLiteral("错误"), QMessageBox::Critical);
            return stored;
        }

        const QString fileName = QFileInfo(files.at(number - 1)).fileName();
        if (!result->error.isEmpty()) {
            MessageBoxes::show(parent,
                               QStringLiteral("图片“%1”没有读出名片：\r\n").arg(fileName) + result->error,
                               QStringLiteral("提示"), QMessageBox::Warning);
            continue;
        }
        TFrmAddCard dialog(
            dm, ScannedCard{result->card, result->picture, fileName, number, static_cast<int>(files.size())},
            parent);
        if (dialog.exec() == QDialog::Accepted)
            ++stored;
        if (dialog.endsScanning())
            break;
    }
    return stored;
}

} // namespace

int CardScanSession::run(TDM& dm, QWidget* parent) {
    // The engines load while the user chooses the pictures, so the first card is read at once.
    Worker worker = startedWorker();
    // Cameras name their pictures in capitals.
    const QString filter = QStringLiteral("名片图片 (*.jpg *.jpeg *.png *.tif *.tiff *.bmp "
                                          "*.JPG *.JPEG *.PNG *.TIF *.TIFF *.BMP)");
    const QStringList files = FileDialogs::openFileNames(parent, {filter, QString(), QString()});
    if (files.isEmpty())
        return 0;
    worker->read(files);
    return scan(dm, *worker, parent);
}

int CardScanSession::run(TDM& dm, const QStringList& files, QWidget* parent) {
    if (files.isEmpty())
        return 0;
    Worker worker = startedWorker();
    worker->read(files);
    return scan(dm, *worker, parent);
}

} // namespace zanvoro
