#include "ReplacingFile.h"
#include "AppError.h"
#include "FileIo.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <gtest/gtest.h>

using namespace zanvoro;
using zanvoro::test::TempDir;

namespace {

QByteArray read(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

struct DirectorySyncsFail {
    DirectorySyncsFail() { FileIo::failDirectorySyncs(EIO); }
    ~DirectorySyncsFail() { FileIo::failDirectorySyncs(0); }
};

// Once the new file has its name it is in force, whatever happens to the flushing of the folder
// after it: the commit reports success, and nothing of the temporary is left.
TEST(ReplacingFile, ACommitWhoseFolderCannotBeFlushedAfterTheRenameStands) {
    TempDir dir;
    const QString target = dir.file(QStringLiteral("cards.KX"));
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    const DirectorySyncsFail failing;
    ReplacingFile file(target);
    FileIo::writeAll(file.descriptor(), "new", 3);
    EXPECT_NO_THROW(file.commit());
    EXPECT_EQ(read(target), QByteArray("new"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("cards.KX")});
}

TEST(ReplacingFile, AFileNeverCommittedLeavesTheTargetAsItWas) {
    TempDir dir;
    const QString target = dir.file(QStringLiteral("cards.KX"));
    {
        ReplacingFile file(target);
        FileIo::writeAll(file.descriptor(), "new", 3);
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

} // namespace
