/*
 * Shows that every way a read through JetReader can go wrong ends in a JetError. The ways covered
 * are damaged files, a helper that hangs, falls silent, asks for memory without end, sends
 * garbage, crashes or is missing. The fixture builds one good file with JetFileWriter and writes
 * copies or damaged versions of it to a temporary directory. The helper program is swapped through
 * the static JetReader::setHelperProgram, mostly for small shell scripts. TearDown puts the built
 * helper back. The frame(), text() and u64() helpers assemble the helper's stream by hand for the
 * garbage cases.
 */
#include "JetError.h"
#include "JetFileWriter.h"
#include "JetProtocol.h"
#include "JetReader.h"
#include "JetTestHelper.h"
#include "TempDir.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QtEndian>
#include <gtest/gtest.h>
#include <signal.h>

namespace zanvoro {
namespace {

using namespace std::chrono_literals;

// Covers integer, text, memo and date columns, so damage can land on each kind of value.
const QList<JetColumn> cardColumns{{QStringLiteral("ID"), JetType::Integer},
                                   {QStringLiteral("Name"), JetType::Text},
                                   {QStringLiteral("CardMemo"), JetType::Memo},
                                   {QStringLiteral("Note_date"), JetType::DateTime}};

class JetFailureTest : public ::testing::Test {
protected:
    // Every seventh row has a memo of 5000 characters, the rest one of 20, so the good file holds
    // long and short memos together.
    void SetUp() override {
        test::useBuiltJetHelper();
        QList<QVariantList> rows;
        for (int i = 0; i < 300; ++i)
            rows.append({i, QStringLiteral("名片%1").arg(i), QString(i % 7 == 0 ? 5000 : 20, QChar(u'记')),
                         QDateTime(QDate(2004, 1, 1), QTime(8, 0))});
        m_writer.addTable(QStringLiteral("Card"), cardColumns, rows);
        m_good = m_writer.bytes();
    }
    // The tests replace the helper through a static setter, so it is restored after each one.
    void TearDown() override { test::useBuiltJetHelper(); }

    // m_files is shared with script() and the stream files, so no two files of a test get the same
    // name.
    QString fileWith(const QByteArray& bytes) {
        const QString path = m_dir.file(QStringLiteral("case%1.mdb").arg(m_files++));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Both ways of reading the file fail with a JetError, never anything worse.
    static void expectRefused(const QString& path, std::chrono::milliseconds limit = 10s) {
        // The third argument is the time limit, 10 seconds unless a test passes a shorter one.
        JetReader reader(path, {}, limit);
        EXPECT_THROW(reader.tables(), JetError);
        EXPECT_THROW(reader.readRows(QStringLiteral("Card"), [](const JetTable&, const QVariantList&) {}),
                     JetError);
    }
    // A stand-in for the helper program: a shell script.
    QString script(const QString& body) {
        const QString path = m_dir.file(QStringLiteral("helper%1.sh").arg(m_files++));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n" + body.toUtf8() + "\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    test::TempDir m_dir;
    test::JetFileWriter m_writer;
    QByteArray m_good;
    int m_files = 0;
};

TEST_F(JetFailureTest, DamagedFilesAreErrors) {
    // Pages are 4096 bytes long, so the table's definition page starts at its page number times
    // 4096. Page 0, the first 4096 bytes, is the header the cases below cut around.
    const int definition = m_writer.definitionPage(QStringLiteral("Card")) * 4096;
    const auto damaged = [this](const std::function<void(QByteArray&)>& damage) {
        QByteArray b = m_good;
        damage(b);
        return b;
    };
    // A fixed seed, so a failing random case comes back the same on the next run.
    QRandomGenerator random(11);
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const QList<Case> cases{
        {"empty", {}},
        {"cut inside the header", m_good.left(300)},
        {"cut after the header", m_good.left(4096)},
        {"cut in the middle", m_good.left(m_good.size() / 2)},
        {"not a Jet file", QByteArray(64 * 1024, 'x')},
        {"column count of the table definition",
         damaged([&](QByteArray& b) { b[definition + 45] = char(0xff); })},
        {"every byte of the table definition", damaged([&](QByteArray& b) {
             // Every byte of the page but its first is inverted.
             for (int i = definition + 1; i < definition + 4096; ++i)
                 b[i] = char(~b[i]);
         })},
        {"random bytes after the header", damaged([&](QByteArray& b) {
             for (qsizetype i = 4096; i < b.size(); ++i)
                 b[i] = char(random.generate());
         })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectRefused(fileWith(c.bytes));
    }
}

// The script writes its process id, then execs sleep, so the id is that of the sleep the reader
// must kill. Sending signal 0 only checks that the process exists, and a child that was killed but
// not waited for still passes. A nonzero result therefore also shows that the reader waited for
// it.
TEST_F(JetFailureTest, AHelperThatHangsIsKilledAtTheTimeLimit) {
    const QString pidFile = m_dir.file(QStringLiteral("pid"));
    JetReader::setHelperProgram(script(QStringLiteral("echo $$ > '%1'\nexec sleep 60").arg(pidFile)));
    QElapsedTimer clock;
    clock.start();
    expectRefused(fileWith(m_good), 500ms);
    // Far below the 60 seconds of sleep, so the 500 ms limit, not the script's end, finished the
    // read.
    EXPECT_LT(clock.elapsed(), 20000);
    QFile f(pidFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const int pid = f.readAll().trimmed().toInt();
    ASSERT_GT(pid, 0);
    EXPECT_NE(::kill(pid, 0), 0) << "the helper is still running";
}

TEST_F(JetFailureTest, AHelperThatStopsSendingIsEndedAtTheIdleLimit) {
    const QString file = fileWith(m_good);
    // The stream's opening bytes. The second case sends them, then nothing more, so silence after
    // a started answer is tested too.
    const QByteArray magic(jetwire::magic, jetwire::magicSize);
    const QString start = m_dir.file(QStringLiteral("start"));
    QFile f(start);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(magic);
    f.close();
    struct Case {
        const char* what;
        QString body;
    };
    const Case cases[] = {
        {"silent from the start", QStringLiteral("exec sleep 60")},
        {"silent after the start of its answer", QStringLiteral("cat '%1'\nexec sleep 60").arg(start)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JetReader::setHelperProgram(script(c.body));
        // The full time limit is kept on purpose, so that only the idle limit can end the read
        // within 30 seconds.
        JetReader reader(file, {}); // the full time limit of a minute
        QElapsedTimer clock;
        clock.start();
        EXPECT_THROW(reader.readRows(QStringLiteral("Card"), [](const JetTable&, const QVariantList&) {}),
                     JetError);
        // The 100 ms allow for timer rounding. Ending much sooner than kIdleLimit would mean the
        // read failed for some other reason.
        EXPECT_GE(clock.elapsed(), JetReader::kIdleLimit.count() - 100);
        EXPECT_LT(clock.elapsed(), 30000) << "waited for the time limit";
    }
}

TEST_F(JetFailureTest, AHelperThatAsksForMemoryWithoutEndIsStoppedByTheMemoryLimit) {
    // Without a memory limit, the hungry helper would get all it asks for, so the test cannot pass
    // and is skipped.
    if (!JetReader::kMemoryLimited)
        GTEST_SKIP()
            << "a sanitized helper needs terabytes of address space: this build sets no memory limit";
    const QString file = fileWith(m_good);
    JetReader::setHelperProgram(QStringLiteral(ZANVORO_HUNGRY_HELPER));
    JetReader reader(file, {});
    EXPECT_THROW(reader.tables(), JetError);
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".unbounded"))) << "the helper got all it asked for";
}

// A frame is one tag byte, the payload length as four little-endian bytes, then the payload.
QByteArray frame(char tag, const QByteArray& payload) {
    char length[4];
    qToLittleEndian(quint32(payload.size()), length);
    return QByteArray(1, tag) + QByteArray(length, 4) + payload;
}
// The length counts bytes, not characters: two per UTF-16 code unit, each low byte first.
QByteArray text(const QString& s) {
    QByteArray b;
    for (QChar c : s) {
        char u[2];
        qToLittleEndian(c.unicode(), u);
        b.append(u, 2);
    }
    char length[4];
    qToLittleEndian(quint32(b.size()), length);
    return QByteArray(length, 4) + b;
}
QByteArray u64(quint64 v) {
    char b[8];
    qToLittleEndian(v, b);
    return QByteArray(b, 8);
}

// Whatever the helper sends is checked; anything that is not a whole, well-formed answer is an error.
TEST_F(JetFailureTest, AHelperThatSendsGarbageIsAnError) {
    const QByteArray magic(jetwire::magic, jetwire::magicSize);
    // A table frame for Card with one column, Name, of type Text. The unknown-type case changes
    // only that last byte.
    const QByteArray table = frame('T', text(QStringLiteral("Card")) + QByteArray("\x01\x00", 2) +
                                            text(QStringLiteral("Name")) + QByteArray(1, jetwire::Text));
    const QByteArray row = frame('R', QByteArray(1, 1) + text(QStringLiteral("张三")));
    struct Case {
        const char* what;
        QByteArray stream;
        int status;
    };
    // The status is the script's exit code. A whole, well-formed answer still fails when the code
    // is not 0, and a failure report fails with code 2.
    const QList<Case> cases{
        {"nothing", {}, 0},
        {"text instead of the stream", "Card,Name\n1,x\n", 0},
        {"a whole answer, then a failing status", magic + table + row + frame('E', u64(1)), 1},
        {"no end", magic + table + row, 0},
        {"an end that counts wrong", magic + table + row + frame('E', u64(2)), 0},
        {"bytes after the end", magic + table + row + frame('E', u64(1)) + "x", 0},
        {"a frame longer than allowed", magic + QByteArray("T\xff\xff\xff\x7f", 5), 0},
        {"a row before its table", magic + row + table + frame('E', u64(1)), 0},
        {"a text that is not UTF-16",
         magic + table + frame('R', QByteArray(1, 1) + QByteArray("\x02\x00\x00\x00\x00\xd8", 6)) +
             frame('E', u64(1)),
         0},
        {"an odd-length text",
         magic + table + frame('R', QByteArray(1, 1) + QByteArray("\x01\x00\x00\x00x", 5)), 0},
        {"a value past its frame",
         magic + table + frame('R', QByteArray(1, 1) + QByteArray("\x10\x00\x00\x00", 4)), 0},
        {"a frame of an unknown kind", magic + table + frame('Z', {}), 0},
        {"a column of an unknown type",
         magic + frame('T', text(QStringLiteral("Card")) + QByteArray("\x01\x00", 2) +
                                text(QStringLiteral("Name")) + QByteArray(1, 42)),
         0},
        {"a failure report", magic + frame('F', text(QStringLiteral("cannot read"))), 2},
    };
    const QString file = fileWith(m_good);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString stream = m_dir.file(QStringLiteral("stream%1").arg(m_files++));
        QFile f(stream);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.stream);
        f.close();
        // The script replays the stream from a file, then exits with the case's status.
        JetReader::setHelperProgram(script(QStringLiteral("cat '%1'\nexit %2").arg(stream).arg(c.status)));
        JetReader reader(file, {});
        EXPECT_THROW(reader.readRows(QStringLiteral("Card"), [](const JetTable&, const QVariantList&) {}),
                     JetError);
    }
}

TEST_F(JetFailureTest, AHelperThatCrashesOrIsMissingIsAnError) {
    const QString file = fileWith(m_good);
    // A script that kills itself with SIGSEGV, and a path never created, so no program is there.
    for (const QString& program :
         {script(QStringLiteral("kill -SEGV $$")), m_dir.file(QStringLiteral("missing"))}) {
        SCOPED_TRACE(program.toStdString());
        JetReader::setHelperProgram(program);
        expectRefused(file);
    }
}

} // namespace
} // namespace zanvoro
