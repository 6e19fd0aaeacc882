/*
 * Prepares two insert statements for the table, one of a single row and one of groupRows rows, and
 * writes the caller's rows through them, full groups first and the rest singly.
 */
#include "BulkInsert.h"

#include <QSqlDatabase>

namespace zanvoro {
namespace {

// For columns a,b and 2 rows the text is: insert into t (a,b) values (?,?),(?,?).
QString insertStatement(const QString& table, const QStringList& columns, int rows) {
    const QString row = QLatin1Char('(') +
                        QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
                        QLatin1Char(')');
    return QStringLiteral("insert into %1 (%2) values %3")
        .arg(table, columns.join(QLatin1Char(',')), QStringList(rows, row).join(QLatin1Char(',')));
}

} // namespace

BulkInsert::BulkInsert(const QSqlDatabase& db, const QString& table, const QStringList& columns)
    : m_columns(int(columns.size()))
    , m_one(db, insertStatement(table, columns, 1))
    , m_group(db, insertStatement(table, columns, groupRows)) {}

void BulkInsert::write(qsizetype rows, const BindRow& bind) {
    qsizetype row = 0;
    // For 70 rows the groups are rows 0-31 and 32-63; rows 64-69 go in singly in the loop below.
    for (; row + groupRows <= rows; row += groupRows) {
        int bound = 0;
        try {
            for (; bound < groupRows; ++bound)
                bind(m_group, row + bound, bound * m_columns);
        } catch (...) {
            // The partly bound group statement is never run.
            for (int before = 0; before < bound; ++before) {
                bind(m_one, row + before, 0);
                m_one.run();
            }
            throw;
        }
        m_group.run();
    }
    for (; row < rows; ++row) {
        bind(m_one, row, 0);
        m_one.run();
    }
}

} // namespace zanvoro
