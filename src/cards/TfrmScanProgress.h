#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace zanvoro {

class CardScanWorker;

// Shown while a picture of a business card is being read: which picture, a moving bar, and
// "取消", which ends the scanning. The window waits without blocking anything; the reading goes on
// on the worker's thread.
class TfrmScanProgress : public QDialog {
    Q_OBJECT
public:
    explicit TfrmScanProgress(QWidget* parent = nullptr);
    ~TfrmScanProgress() override;

    // Shows the window until the worker has something ready (true) or the user cancels (false).
    // number counts the pictures from 1.
    bool waitFor(CardScanWorker& worker, int number);

private:
    void buildWindow();

    QLabel* lblScan = nullptr;
    QProgressBar* barScan = nullptr;
    QPushButton* btnCancel = nullptr;
};

} // namespace zanvoro
