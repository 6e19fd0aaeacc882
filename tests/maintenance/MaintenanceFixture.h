#pragma once

#include "SampleDatabaseFixture.h"

namespace zanvoro::test {

// The sample database of SampleDatabaseFixture for the maintenance dialogs. Message boxes and file
// dialogs are scripted.
class MaintenanceFixture : public SampleDatabaseFixture {
public:
    // Lets progress workers run behind each scripted message box, as they do behind a real one.
    static void runWorkersBehindMessages();
    // Serves the progress workers' requests until every worker has finished.
    static void waitForWorkers();
    // The texts of the message boxes shown so far.
    static QStringList shownTexts();

protected:
    void SetUp() override;
    void TearDown() override;
};

} // namespace zanvoro::test
