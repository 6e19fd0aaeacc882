/*
 * Builds the Qt application object a benchmark needs and turns argument errors and thrown
 * exceptions into a usage line or an exit code. The application lives as long as the runner, which
 * arguments() and the applicationName() calls rely on.
 */
#include "BenchRunner.h"

#include <QApplication>
#include <cstdio>
#include <exception>

namespace zanvoro::bench {

BenchRunner::BenchRunner(int& argc, char** argv, Application application) {
    if (application == Application::Widgets) {
        // Must be set before QApplication is constructed, since it chooses its platform plugin
        // then; offscreen lets widgets run without a display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        m_application = std::make_unique<QApplication>(argc, argv);
    } else {
        m_application = std::make_unique<QCoreApplication>(argc, argv);
    }
}

BenchRunner::~BenchRunner() = default;

QStringList BenchRunner::arguments() const {
    // mid(1) drops the program name.
    return QCoreApplication::arguments().mid(1);
}

bool BenchRunner::parse(BenchArguments& settings, const char* usage) const {
    if (settings.parse(arguments()))
        return true;
    std::fprintf(stderr, "usage: %s %s\n", qPrintable(QCoreApplication::applicationName()), usage);
    return false;
}

int BenchRunner::run(const std::function<void()>& benchmark) const {
    try {
        benchmark();
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), error.what());
        return 1;
    }
}

} // namespace zanvoro::bench
