#pragma once

#include "ProgressWorker.h"

namespace zanvoro {

// The backup dialog's progress worker: runs the dialog's bar to its end, two positions a step. The
// backup itself is not the worker's: it runs on the interface thread.
class TBackupthead : public ProgressWorker {
    Q_OBJECT
public:
    explicit TBackupthead(QProgressBar* bar)
        : ProgressWorker(bar) {}

protected:
    void run() override { animate(2); }
};

} // namespace zanvoro
