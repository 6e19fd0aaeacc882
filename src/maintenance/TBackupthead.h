#pragma once

#include "ProgressWorker.h"

namespace zanvoro {

class Tf_sjbf;

// The backup dialog's progress worker: runs the dialog's bar to its end, two positions a step. The
// backup itself, DoBackup, is not the worker's: it runs on the interface thread.
class TBackupthead : public ProgressWorker {
    Q_OBJECT
public:
    explicit TBackupthead(QProgressBar* bar)
        : ProgressWorker(bar) {}

    // Copies the database to the dialog's path, tells the user, and logs the backup. On failure it
    // tells the user and closes the dialog; the bar is left as the worker leaves it.
    static void DoBackup(Tf_sjbf& form);

protected:
    void run() override { animate(2); }
};

} // namespace zanvoro
