/*
 * Keeps the time and archive of the last backup in the BackDate table. last reads the first row if
 * there is one. write inserts a row when the table is empty and otherwise edits the first row in
 * place. now gives the current local date and time, cut to whole seconds, as locale text.
 */
#include "BackupLog.h"

#include "LocaleText.h"
#include "SqlDataset.h"

#include <QDateTime>

namespace zanvoro {
namespace {

// Closing first lets the caller pass a query that is still open from earlier use.
void openLog(SqlDataset& query) {
    query.close();
    query.setSql(QStringLiteral("select * from BackDate"));
    query.open();
}

} // namespace

std::optional<BackupLog::Entry> BackupLog::last(SqlDataset& query) {
    openLog(query);
    std::optional<Entry> entry;
    if (!query.isEmpty())
        entry = Entry{query.fieldByName(QStringLiteral("BackDate")).asString(),
                      query.fieldByName(QStringLiteral("BackDir")).asString()};
    query.close();
    return entry;
}

void BackupLog::write(SqlDataset& query, const Entry& entry) {
    openLog(query);
    // An empty table has no row to edit, so the entry goes in with a parameterised insert.
    if (query.isEmpty()) {
        query.close();
        query.setSql(QStringLiteral("Insert into BackDate(Backdate,BackDir) values(:Backdate,:BackDir)"));
        query.setParam(QStringLiteral("Backdate"), entry.when);
        query.setParam(QStringLiteral("BackDir"), entry.archive);
        query.execSql();
        return;
    }
    query.edit();
    query.fieldByName(QStringLiteral("BackDate")).setValue(entry.when);
    query.fieldByName(QStringLiteral("BackDir")).setValue(entry.archive);
    query.post();
    query.close();
}

QString BackupLog::now() {
    const QDateTime current = QDateTime::currentDateTime();
    const QTime time = current.time();
    return LocaleText::dateTime(QDateTime(current.date(), QTime(time.hour(), time.minute(), time.second())));
}

} // namespace zanvoro
