#include "DatabaseIdentity.h"

#include <QRandomGenerator>

namespace zanvoro {

namespace {

QString asText(quint32 value) {
    return QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0'));
}

} // namespace

QString DatabaseIdentity::of(DbConnection& connection) {
    // The header holds a signed 32-bit number; read back as unsigned it is the same bits.
    const auto stored = quint32(connection.scalar(QStringLiteral("pragma user_version")).toLongLong());
    return stored != 0 ? asText(stored) : renew(connection);
}

QString DatabaseIdentity::renew(DbConnection& connection) {
    quint32 value = 0;
    while (value == 0)
        value = QRandomGenerator::system()->generate();
    connection.exec(QStringLiteral("pragma user_version = %1").arg(qint32(value)));
    return asText(value);
}

} // namespace zanvoro
