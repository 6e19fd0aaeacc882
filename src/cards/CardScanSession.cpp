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

} // namespace

int CardScanSession::run(TDM& dm, QWidget* parent) {
    // Cameras name their pictures in capitals.
    const QString filter = QStringLiteral("名片图片 (*.jpg *.jpeg *.png *.tif *.tiff *.bmp "
                                          "*.JPG *.JPEG *.PNG *.TIF *.TIFF *.BMP)");
    return run(dm, FileDialogs::openFileNames(parent, {filter, QString(), QString()}), parent);
}

int CardScanSession::run(TDM& dm, const QStringList& files, QWidget* parent) {
    if (files.isEmpty())
        return 0;
    const std::unique_ptr<CardScanWorker, WorkerEnd> worker(new CardScanWorker(files));
    worker->start();

    TfrmScanProgress progress(parent);
    int stored = 0;
    for (int number = 1; number <= files.size(); ++number) {
        std::optional<CardScanResult> result = worker->take();
        while (!result && !worker->atEnd()) {
            if (!progress.waitFor(*worker, number))
                return stored; // cancelled
            result = worker->take();
        }
        progress.hide();
        if (!result) { // the reading ended early
            if (const QString failure = worker->failure(); !failure.isEmpty())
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

} // namespace zanvoro
