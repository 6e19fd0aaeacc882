#pragma once

#include "JetReader.h"

#include <QString>

namespace zanvoro::test {

// Points the reader at the helper program of this build, which tests run from the build tree.
inline void useBuiltJetHelper() {
    JetReader::setHelperProgram(QStringLiteral(ZANVORO_JET_HELPER));
}

// The Access files made by real Access that the tests read in place (never copied into the project).
inline QString realJetFile(const QString& name) {
    return QStringLiteral(ZANVORO_SHARED_DATA "/jet/") + name;
}

} // namespace zanvoro::test
