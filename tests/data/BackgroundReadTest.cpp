// A read of the database on a thread of its own: which of its answers reach the interface thread,
// and what stopping it, replacing the file and destroying it leave.
#include "BackgroundRead.h"
#include "AppError.h"
#include "DbConnection.h"
#include "TempDir.h"

#include <QSignalSpy>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

using namespace zanvoro;
using namespace zanvoro::test;

namespace {

// An owner of a read, as a window's worker is: its answer is the number of the read that gave it.
class BackgroundReadTest : public ::testing::Test {
protected:
    // A read that counts the cards, tells its progress, and goes on until it is let go or cancelled;
    // it fails when told to.
    BackgroundRead::Work work(int number) {
        return [this, number](DbConnection& database, const BackgroundRead::Task& task) {
            ++runs;
            database.scalar(QStringLiteral("select count(*) from NameCard"));
            task.progressed();
            while (!letGo && !task.cancelled())
                QThread::msleep(1);
            if (task.cancelled())
                QThread::msleep(20); // a read that takes a while to notice
            ended = number;
            if (failing)
                throw AppError(QStringLiteral("读取失败"));
            answer = number;
        };
    }
    void startAgain() {
        ++startedAgain;
        read.start(file, work(10 + startedAgain));
    }

    TempDir dir;
    const QString file = dir.makeCardDatabase();
    std::atomic_int runs{0};
    std::atomic_bool letGo{false};
    std::atomic_bool failing{false};
    std::atomic_int ended{0};
    std::atomic_int answer{0};
    int startedAgain = 0;
    BackgroundRead read{[this] { startAgain(); }};
    QSignalSpy progressed{&read, &BackgroundRead::progressed};
    QSignalSpy finished{&read, &BackgroundRead::finished};
};

TEST_F(BackgroundReadTest, WhatAnEarlierReadSentAfterANewerOneStartedIsDropped) {
    letGo = true;
    read.start(file, work(1));
    read.waitForThread(); // its progress and its end are posted, not yet delivered
    letGo = false;
    read.start(file, work(2));
    QCoreApplication::processEvents();
    EXPECT_EQ(finished.count(), 0);
    EXPECT_EQ(progressed.count(), 0);
    EXPECT_TRUE(read.isBusy());

    letGo = true;
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(answer, 2);
    EXPECT_FALSE(read.isBusy());
    QCoreApplication::processEvents();
    EXPECT_EQ(finished.count(), 1);
}

TEST_F(BackgroundReadTest, StoppedForAReplacedFileItEndsAtOnceAndStartsAgainAfterwards) {
    read.start(file, work(1));
    ASSERT_TRUE(progressed.wait(5000));
    DatabaseReaders::stopAll();
    EXPECT_EQ(ended, 1); // stopping waited for the thread
    EXPECT_FALSE(read.isBusy());
    EXPECT_EQ(startedAgain, 0);

    DatabaseReaders::resumeAll();
    EXPECT_EQ(startedAgain, 1);
    EXPECT_TRUE(read.isBusy());
    letGo = true;
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(finished.count(), 1); // the stopped read sent nothing
    EXPECT_EQ(answer, 11);
    EXPECT_EQ(runs, 2);

    // A read that has finished is not made again.
    DatabaseReaders::stopAll();
    DatabaseReaders::resumeAll();
    EXPECT_EQ(startedAgain, 1);
    EXPECT_FALSE(read.isBusy());
}

TEST_F(BackgroundReadTest, AFailureIsItsAnswerUnlessTheReadWasStopped) {
    failing = true;
    letGo = true;
    read.start(file, work(1));
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(read.error(), QStringLiteral("读取失败"));
    EXPECT_EQ(answer, 0);

    letGo = false;
    read.start(file, work(2));
    EXPECT_TRUE(read.error().isEmpty());
    ASSERT_TRUE(progressed.wait(5000));
    EXPECT_TRUE(read.stop());
    EXPECT_FALSE(read.stop());
    QCoreApplication::processEvents();
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(read.error().isEmpty());

    // One that fails before it begins answers from the event loop, as a read does.
    read.fail(QStringLiteral("没有数据库"));
    EXPECT_TRUE(read.isBusy());
    EXPECT_EQ(finished.count(), 1);
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(read.error(), QStringLiteral("没有数据库"));
}

TEST(BackgroundRead, DestroyedWhileReadingItWaitsForItsThreadAndSendsNothing) {
    TempDir dir;
    std::atomic_bool ended{false};
    int finished = 0;
    {
        BackgroundRead read([] {});
        QObject::connect(&read, &BackgroundRead::finished, [&] { ++finished; });
        read.start(dir.makeCardDatabase(), [&](DbConnection&, const BackgroundRead::Task& task) {
            while (!task.cancelled())
                QThread::msleep(1);
            QThread::msleep(20);
            ended = true;
        });
    }
    EXPECT_TRUE(ended);
    QCoreApplication::processEvents();
    EXPECT_EQ(finished, 0);
}

} // namespace
