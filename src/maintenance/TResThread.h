#pragma once

#include "ProgressWorker.h"

namespace zanvoro {

class Tf_sjhy;

// The restore dialog's progress worker: runs the dialog's bar to its end, one position a step. The
// restore itself, DoRestore, is not the worker's: it runs on the interface thread.
class TResThread : public ProgressWorker {
    Q_OBJECT
public:
    explicit TResThread(QProgressBar* bar)
        : ProgressWorker(bar) {}

    // Makes the archive of the dialog's path the live database (one the Windows program made is
    // converted first): checks it, closes every connection
    // to the database file, puts a copy in place (keeping the replaced file) and reopens the shared
    // connection. On failure it tells the user and closes the dialog; the database in force before
    // stays in force.
    static void DoRestore(Tf_sjhy& form);

protected:
    void run() override { animate(1); }
};

} // namespace zanvoro
