#include "JetReader.h"

#include "JetError.h"

#include <QCoreApplication>

namespace zanvoro {

namespace {

QString& helperOverride() {
    static QString path;
    return path;
}

} // namespace

JetReader::JetReader(QString file, QString password, std::chrono::milliseconds timeLimit)
    : m_file(std::move(file))
    , m_password(std::move(password))
    , m_timeLimit(timeLimit) {}

QList<JetTable> JetReader::tables() {
    throw JetError(QStringLiteral("not yet"));
}

void JetReader::readRows(const QString&, const RowHandler&) {
    throw JetError(QStringLiteral("not yet"));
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
