#pragma once

#include <QStringList>

class QWidget;

namespace zanvoro {

class TDM;

// Business cards scanned from pictures: the pictures are read one after another on a worker
// thread while the user checks each card read in the new-card dialog, beside its picture, and
// stores it there or skips it. A picture that cannot be read is told about, and the next one
// follows. The progress window shows while the user waits for a picture; its "取消" ends the
// scanning, as does "保存退出" in the dialog.
class CardScanSession {
public:
    // The pictures chosen in a file dialog (JPEG, PNG, TIFF, BMP), then scanned; returns how many
    // cards the user stored. The reading engines load while the dialog is open.
    static int run(TDM& dm, QWidget* parent);
    // These pictures scanned; returns how many cards the user stored.
    static int run(TDM& dm, const QStringList& files, QWidget* parent);
};

} // namespace zanvoro
