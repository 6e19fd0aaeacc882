/*
 * Its ensure ignores its argument and always raises AppError asking for a file.
 */
#pragma once
#include "AppError.h"
#include <QString>
namespace zanvoro::bench {
struct V1BenchFile {
    static QString ensure(int) { throw AppError(QStringLiteral("give a file")); }
};
}
