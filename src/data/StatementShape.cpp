#include "StatementShape.h"

#include <QRegularExpression>

namespace zanvoro {

StatementShape StatementShape::parse(const QString& sql) {
    static const QRegularExpression shape(
        QStringLiteral(R"(^\s*select\s+(.+?)\s+from\s+([A-Za-z_][A-Za-z0-9_]*)(\s.*)?$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // Anything that combines rows or tables has no one key per result row.
    static const QRegularExpression combining(
        QStringLiteral(R"(\b(join|group\s+by|union|intersect|except|distinct|having|limit)\b|^\s*,)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression aggregate(QStringLiteral(R"(\(|\bdistinct\b)"),
                                              QRegularExpression::CaseInsensitiveOption);

    StatementShape result;
    const QRegularExpressionMatch match = shape.match(sql);
    if (!match.hasMatch())
        return result;
    result.columns = match.captured(1).trimmed();
    result.table = match.captured(2);
    result.rest = match.captured(3).trimmed();
    result.keyed = !combining.match(result.rest).hasMatch() && !aggregate.match(result.columns).hasMatch();
    return result;
}

QString StatementShape::keyStatement() const {
    QString sql = QStringLiteral("select rowid from ") + table;
    if (!rest.isEmpty())
        sql += QLatin1Char(' ') + rest;
    return sql;
}

QString StatementShape::rowStatement(int count) const {
    QString placeholders;
    placeholders.reserve(count * 2);
    for (int i = 0; i < count; ++i)
        placeholders += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
    return QStringLiteral("select rowid, ") + columns + QStringLiteral(" from ") + table +
           QStringLiteral(" where rowid in (") + placeholders + QLatin1Char(')');
}

} // namespace zanvoro
