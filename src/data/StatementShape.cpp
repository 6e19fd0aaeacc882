/*
 * Splits a select statement into its select list, one table name and the clauses after it. It
 * marks the statement keyed only when neither the list nor the outer clauses combine rows. The two
 * builders then rewrite it into a query for the row keys and a query for rows by key.
 */
#include "StatementShape.h"

#include <QRegularExpression>

namespace zanvoro {
namespace {

// The text outside parentheses and quotes: a subquery in a condition narrows the rows of the one
// table; it does not combine tables.
QString outerText(const QString& text) {
    QString outer;
    int depth = 0;
    QChar quote;
    // A quote closes only on the same character, so parentheses inside strings leave the depth
    // alone; for "where a in (select b from t) order by c" the outer text is "where a in", spaces,
    // then " order by c".
    for (const QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            depth = std::max(0, depth - 1);
        } else if (depth == 0) {
            outer += c;
            continue;
        }
        // Skipped characters become spaces, so the words on either side never join into one.
        outer += QLatin1Char(' ');
    }
    return outer;
}

} // namespace

StatementShape StatementShape::parse(const QString& sql) {
    static const QRegularExpression shape(
        QStringLiteral(R"(^\s*select\s+(.+?)\s+from\s+([A-Za-z_][A-Za-z0-9_]*)(\s.*)?$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // Anything that combines rows or tables has no one key per result row.
    static const QRegularExpression combining(
        QStringLiteral(R"(\b(join|group\s+by|union|intersect|except|distinct|having|limit)\b|^\s*,)"),
        QRegularExpression::CaseInsensitiveOption);
    // Any parenthesis in the select list, as in count(*), makes the statement unkeyed.
    static const QRegularExpression aggregate(QStringLiteral(R"(\(|\bdistinct\b)"),
                                              QRegularExpression::CaseInsensitiveOption);

    StatementShape result;
    const QRegularExpressionMatch match = shape.match(sql);
    if (!match.hasMatch())
        return result;
    result.columns = match.captured(1).trimmed();
    result.table = match.captured(2);
    result.rest = match.captured(3).trimmed();
    // A rest that starts with a comma, as in "from a , b", lists a second table.
    result.keyed =
        !combining.match(outerText(result.rest)).hasMatch() && !aggregate.match(result.columns).hasMatch();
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
