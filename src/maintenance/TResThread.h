#pragma once

#include "ProgressWorker.h"

namespace zanvoro {

// The restore dialog's progress worker: runs the dialog's bar to its end, one position a step. The
// restore itself is not the worker's: it runs on the interface thread.
class TResThread : public ProgressWorker {
    Q_OBJECT
public:
    explicit TResThread(QProgressBar* bar)
        : ProgressWorker(bar) {}

protected:
    void run() override { animate(1); }
};

} // namespace zanvoro
