/*
 * Shows which card picture is being read in a small fixed-size window and waits in a local event
 * loop until a CardScanWorker reports a result or the user cancels. waitFor sets the label,
 * connects the worker's ready signal to accept for this one wait, and runs exec; 取消 rejects.
 */
#include "TfrmScanProgress.h"

#include "AppFonts.h"
#include "CardScanWorker.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace zanvoro {
namespace {

// The label and bar leave 16 pixels on each side (kWidth - 32), and the 75-pixel button is centred
// at (360 - 75) / 2 = 142.
constexpr int kWidth = 360;

} // namespace

TfrmScanProgress::TfrmScanProgress(QWidget* parent)
    : QDialog(parent) {
    buildWindow();
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmScanProgress::~TfrmScanProgress() = default;

void TfrmScanProgress::buildWindow() {
    setWindowTitle(QStringLiteral("扫描名片"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFont(AppFonts::song(13));
    setFixedSize(kWidth, 112);

    lblScan = new QLabel(this);
    lblScan->setObjectName(QStringLiteral("lblScan"));
    lblScan->setGeometry(16, 14, kWidth - 32, 21);
    barScan = new QProgressBar(this);
    barScan->setObjectName(QStringLiteral("barScan"));
    barScan->setAccessibleName(QStringLiteral("读取进度"));
    barScan->setGeometry(16, 44, kWidth - 32, 16);
    barScan->setTextVisible(false);
    barScan->setRange(0, 0); // moving: the reading tells nothing of how far it is
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry((kWidth - 75) / 2, 76, 75, 25);
    btnCancel->setAutoDefault(false);
}

bool TfrmScanProgress::waitFor(CardScanWorker& worker, int number) {
    const QStringList& files = worker.files();
    // The place is shown only when there are several pictures: picture 2 of 5 gives （第 2 张，共 5 张）.
    const QString place =
        files.size() > 1 ? QStringLiteral("（第 %1 张，共 %2 张）").arg(number).arg(files.size()) : QString();
    const QString prefix = QStringLiteral("正在读取名片图片");
    // A number outside 1..files.size() shows no file name.
    const QString name =
        number >= 1 && number <= files.size() ? QFileInfo(files.at(number - 1)).fileName() : QString();
    const QFontMetrics metrics(lblScan->font());
    // The file name is elided in the middle into the width left after the fixed text, so a long
    // name keeps its start and end.
    const int room = lblScan->width() - metrics.horizontalAdvance(prefix + place + QStringLiteral("：…"));
    lblScan->setText(prefix + place + QStringLiteral("：") + metrics.elidedText(name, Qt::ElideMiddle, room));

    // The worker says so when a result is ready; one made ready before the connection is seen here.
    const QMetaObject::Connection ready =
        connect(&worker, &CardScanWorker::ready, this, &QDialog::accept, Qt::QueuedConnection);
    // A worker that has stopped reading counts as ready without showing the window; otherwise exec
    // runs until ready accepts or 取消 rejects.
    const bool got = !worker.isReading() || exec() == QDialog::Accepted;
    // Disconnecting keeps a later ready from accepting a window that no longer waits on this
    // worker.
    disconnect(ready);
    return got;
}

} // namespace zanvoro
