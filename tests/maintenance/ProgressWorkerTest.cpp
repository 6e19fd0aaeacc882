/*
 * Tests the progress workers behind the backup and restore dialogs, on a bar made as the dialogs
 * make it. positionsWhileRunning starts one worker, serves its requests through waitForWorkers and
 * returns each value the bar took, in order. The tests check each worker's step and that the bar
 * stops at its maximum. They also check that the bar moves only while the interface thread serves
 * requests.
 */
#include "ProgressWorker.h"
#include "MaintenanceFixture.h"
#include "TBackupthead.h"
#include "TResThread.h"

#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

using namespace zanvoro;
using test::MaintenanceFixture;

namespace {

// A bar as the dialogs make it: 384 pixels wide, whose maximum is its width.
std::unique_ptr<QProgressBar> dialogBar(int position = 0) {
    auto bar = std::make_unique<QProgressBar>();
    bar->setGeometry(0, 0, 384, 16);
    bar->setRange(0, bar->width());
    bar->setValue(position);
    return bar;
}

template <typename Worker> QList<int> positionsWhileRunning(QProgressBar& bar) {
    QSignalSpy moves(&bar, &QProgressBar::valueChanged);
    (new Worker(&bar))->start();
    MaintenanceFixture::waitForWorkers();
    QList<int> positions;
    for (const QList<QVariant>& move : moves)
        positions.append(move.at(0).toInt());
    return positions;
}

QList<int> range(int from, int to, int step) {
    QList<int> values;
    for (int value = from; value <= to; value += step)
        values.append(value);
    return values;
}

TEST(ProgressWorker, BackupRunsTheBarToItsEndTwoPositionsAStep) {
    const auto bar = dialogBar();
    // From 0 in steps of 2 up to 384: 2, 4 and so on to 384, 192 positions.
    EXPECT_EQ(positionsWhileRunning<TBackupthead>(*bar), range(2, 384, 2));
}

TEST(ProgressWorker, RestoreRunsTheBarToItsEndOnePositionAStep) {
    const auto bar = dialogBar();
    EXPECT_EQ(positionsWhileRunning<TResThread>(*bar), range(1, 384, 1));
}

TEST(ProgressWorker, AFullBarStaysAsItIs) {
    const auto bar = dialogBar(384);
    EXPECT_TRUE(positionsWhileRunning<TBackupthead>(*bar).isEmpty());
}

TEST(ProgressWorker, StopsAtTheMaximumFromAnOddPosition) {
    const auto bar = dialogBar(381);
    // 381 + 2 is 383; the next step would be 385, so the bar stops at 384.
    EXPECT_EQ(positionsWhileRunning<TBackupthead>(*bar), QList<int>({383, 384}));
}

TEST(ProgressWorker, TheBarStandsStillWhileTheInterfaceThreadIsBusy) {
    const auto bar = dialogBar();
    (new TBackupthead(bar.get()))->start();
    // No events are served during the sleep, so the worker's steps wait and the bar stays at 0.
    QThread::msleep(200);
    EXPECT_EQ(bar->value(), 0);
    MaintenanceFixture::waitForWorkers();
    EXPECT_EQ(bar->value(), 384);
}

TEST(ProgressWorker, StopsWhenTheBarGoes) {
    auto bar = dialogBar();
    (new TResThread(bar.get()))->start();
    QTest::qWait(5);
    // The bar is deleted while the worker runs; the worker must still finish.
    bar.reset();
    MaintenanceFixture::waitForWorkers();
    EXPECT_FALSE(ProgressWorker::anyRunning());
}

TEST(ProgressWorker, TwoWorkersOnOneBarBothEndAtItsEnd) {
    const auto bar = dialogBar();
    (new TBackupthead(bar.get()))->start();
    (new TBackupthead(bar.get()))->start();
    MaintenanceFixture::waitForWorkers();
    EXPECT_EQ(bar->value(), 384);
}

} // namespace
