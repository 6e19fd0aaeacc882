/*
 * Sets up the maintenance tests around scripted message boxes. SetUp and TearDown clear the record
 * of shown messages, and TearDown also waits for progress workers and removes the hook that
 * runWorkersBehindMessages installs, so no test leaves either to the next.
 */
#include "MaintenanceFixture.h"

#include "MessageBoxes.h"
#include "ProgressWorker.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace zanvoro::test {

void MaintenanceFixture::SetUp() {
    SampleDatabaseFixture::SetUp();
    MessageBoxes::clearShown();
}

void MaintenanceFixture::TearDown() {
    waitForWorkers();
    MessageBoxes::setWhileShown(nullptr);
    MessageBoxes::clearShown();
}

void MaintenanceFixture::runWorkersBehindMessages() {
    MessageBoxes::setWhileShown([] { waitForWorkers(); });
}

void MaintenanceFixture::waitForWorkers() {
    // Each step of a worker is one request; serve them as an event loop does, without pauses.
    const QDeadlineTimer deadline(10000);
    while (ProgressWorker::anyRunning() && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::usleep(50);
    }
    EXPECT_FALSE(ProgressWorker::anyRunning());
    // processEvents does not carry out deleteLater, so finished workers are deleted here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QStringList MaintenanceFixture::shownTexts() {
    QStringList texts;
    for (const ShownMessage& message : MessageBoxes::shown())
        texts.append(message.text);
    return texts;
}

} // namespace zanvoro::test
