#pragma once

#include "BenchArguments.h"

#include <QCoreApplication>
#include <QStringList>
#include <functional>
#include <memory>

namespace zanvoro::bench {

// The frame of a benchmark's main(): the application, the command line read, and how a run ends.
class BenchRunner {
public:
    enum class Application {
        Core,    // no windows
        Widgets, // windows, drawn offscreen
    };

    BenchRunner(int& argc, char** argv, Application application = Application::Core);
    ~BenchRunner();

    // The words after the program's name.
    QStringList arguments() const;
    // Reads them into `settings`, whose defaults and own options the caller has set; on anything
    // else prints "usage: <program> <usage>" and gives false, for an exit with 2.
    bool parse(BenchArguments& settings, const char* usage) const;
    // Runs the benchmark: 0 when it ends, 1 with "<program>: <message>" when it raises an error
    // (AppError, or any other).
    int run(const std::function<void()>& benchmark) const;

private:
    std::unique_ptr<QCoreApplication> m_application;
};

} // namespace zanvoro::bench
