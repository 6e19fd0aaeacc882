#pragma once

#include "JetReader.h"

#include <QFileInfo>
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

inline bool haveRealJetFiles() {
    return QFileInfo(QStringLiteral(ZANVORO_SHARED_DATA "/jet")).isDir();
}

} // namespace zanvoro::test

// A clone of its own may lack the folder of real Access files beside it: a test that reads them then
// skips, and says where it looked.
#define ZANVORO_SKIP_WITHOUT_REAL_JET_FILES()                                                                \
    if (::zanvoro::test::haveRealJetFiles()) {                                                               \
    } else                                                                                                   \
        GTEST_SKIP() << "no Access files made by real Access at " ZANVORO_SHARED_DATA "/jet"
