#pragma once

#include <QThread>
#include <functional>
#include <memory>
#include <optional>

class QProgressBar;

namespace zanvoro {

// Runs a progress bar to its end from a thread of its own: read the position, stop if it has
// reached the bar's maximum, otherwise set it to the position read plus one step, and again. The bar says
// nothing about any work; it is an animation.
//
// The worker never touches the bar itself. Each read and each move is a request that the
// interface thread carries out, and the worker waits for it: while the interface thread is busy
// the bar stands still. The worker stops when the bar is full or has gone, and deletes itself when
// it has finished. Workers still running when the application object is destroyed are stopped.
class ProgressWorker : public QThread {
    Q_OBJECT
public:
    ~ProgressWorker() override;

    // Whether any worker is still moving a bar.
    static bool anyRunning();

protected:
    // The bar belongs to the interface thread; make the worker there.
    explicit ProgressWorker(QProgressBar* bar);
    // The animation; runs on the worker's thread.
    void animate(int step);

private:
    struct Shared;
    struct BarState {
        int position;
        int maximum;
    };
    // Has the interface thread run work on the bar and waits until it has; gives the bar's state
    // after it, or nothing when the bar has gone or the worker is told to stop.
    std::optional<BarState> carryOut(std::function<void(QProgressBar&)> work);

    std::shared_ptr<Shared> m_shared;
};

} // namespace zanvoro
