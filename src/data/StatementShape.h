#pragma once

#include <QString>

namespace zanvoro {

// The shape of a query over one table: "select <columns> from <table> <rest>". Such a query can be
// run in two steps, the row keys of the whole result first and the rows themselves on demand,
// which is how a list of a million cards opens without reading every card's text.
struct StatementShape {
    bool keyed = false; // the statement has the one-table shape above
    QString columns;    // the select list as written, "*" for all columns
    QString table;
    QString rest; // where / order by clauses, as written

    static StatementShape parse(const QString& sql);

    // select rowid from <table> <rest>
    QString keyStatement() const;
    // select rowid, <columns> from <table> where rowid in (?, ... ?) — count placeholders
    QString rowStatement(int count) const;
};

} // namespace zanvoro
