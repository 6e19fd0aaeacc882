#include "JetReader.h"

#include "JetError.h"
#include "JetHeader.h"
#include "JetStream.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <climits>
#include <sys/resource.h>

namespace zanvoro {

namespace {

QString& helperOverride() {
    static QString path;
    return path;
}

// Runs the helper with `arguments` and feeds everything it writes to `stream`. The time limit counts
// the waiting for the helper, not the time the caller's handlers take; so does the idle limit, the
// longest wait for the helper's next part. A helper that runs out of time, stays silent, crashes
// (also on its memory limit), fails or stops before its stream is whole is a JetError, and it is
// never left running.
void runHelper(const QStringList& arguments, std::chrono::milliseconds timeLimit, JetStream& stream) {
    const QString program = JetReader::helperProgram();
    QProcess helper;
    helper.setStandardInputFile(QProcess::nullDevice());
    helper.setStandardErrorFile(QProcess::nullDevice());
    if (JetReader::kMemoryLimited)
        helper.setChildProcessModifier([] {
            // In the child between fork and exec: only calls that are safe there.
            const rlimit memory{rlim_t(JetReader::kHelperMemory), rlim_t(JetReader::kHelperMemory)};
            ::setrlimit(RLIMIT_AS, &memory);
        });
    helper.start(program, arguments, QIODevice::ReadOnly);
    if (!helper.waitForStarted())
        throw JetError(QStringLiteral("The Access reader \"%1\" cannot be started: %2")
                           .arg(program, helper.errorString()));

    const auto stop = [&helper] {
        if (helper.state() != QProcess::NotRunning) {
            helper.kill();
            helper.waitForFinished(-1);
        }
    };
    const qint64 idleLimit = JetReader::kIdleLimit.count();
    qint64 waited = 0;
    qint64 silent = 0; // waited since the helper last sent something
    try {
        for (;;) {
            const QByteArray chunk = helper.readAllStandardOutput();
            if (!chunk.isEmpty()) {
                silent = 0;
                stream.feed(chunk);
                continue;
            }
            if (helper.state() == QProcess::NotRunning)
                break;
            const qint64 left = timeLimit.count() - waited;
            if (left <= 0)
                throw JetError(QStringLiteral("The Access reader did not finish within %1 seconds.")
                                   .arg(double(timeLimit.count()) / 1000.0));
            if (silent >= idleLimit)
                throw JetError(QStringLiteral("The Access reader sent nothing for %1 seconds.")
                                   .arg(double(idleLimit) / 1000.0));
            QElapsedTimer clock;
            clock.start();
            helper.waitForReadyRead(int(std::min<qint64>({left, idleLimit - silent, INT_MAX})));
            const qint64 elapsed = clock.elapsed();
            waited += elapsed;
            silent += elapsed;
        }
        stream.feed(helper.readAllStandardOutput());
    } catch (...) {
        stop();
        throw;
    }
    if (helper.exitStatus() != QProcess::NormalExit)
        throw JetError(QStringLiteral("The Access reader stopped abnormally."));
    if (helper.exitCode() != 0)
        throw JetError(QStringLiteral("The Access reader failed (status %1).").arg(helper.exitCode()));
    if (!stream.finished())
        throw JetError(QStringLiteral("The Access reader stopped before its answer was whole."));
}

} // namespace

JetReader::JetReader(QString file, QString password, std::chrono::milliseconds timeLimit)
    : m_file(std::move(file))
    , m_password(std::move(password))
    , m_timeLimit(timeLimit) {}

QList<JetTable> JetReader::tables() {
    JetHeader::read(m_file).checkPassword(m_password);
    QList<JetTable> found;
    JetStream stream(JetStream::Mode::Tables, [&found](const JetTable& table) { found.append(table); });
    runHelper({QStringLiteral("tables"), m_file}, m_timeLimit, stream);
    return found;
}

void JetReader::readRows(const QString& table, const RowHandler& onRow) {
    QVariantList row;
    readValues(table, [&](const JetTable& source, std::span<const JetValue> values) {
        row.clear();
        row.reserve(qsizetype(values.size()));
        for (const JetValue& value : values)
            row.append(value.toVariant());
        onRow(source, row);
    });
}

void JetReader::readValues(const QString& table, const ValueHandler& onRow) {
    JetHeader::read(m_file).checkPassword(m_password);
    JetStream stream(JetStream::Mode::Rows, {}, onRow);
    runHelper({QStringLiteral("rows"), m_file, table}, m_timeLimit, stream);
}

void JetReader::setHelperProgram(const QString& path) {
    helperOverride() = path;
}

QString JetReader::helperProgram() {
    if (!helperOverride().isEmpty())
        return helperOverride();
    return QCoreApplication::applicationDirPath() + QStringLiteral("/zanvoro-jet");
}

} // namespace zanvoro
