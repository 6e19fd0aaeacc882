#pragma once

#include "JetColumn.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantList>

namespace zanvoro::test {

// A table with its rows, as the writer keeps it.
struct JetTableRows {
    QString name;
    QList<JetColumn> columns;
    QList<QVariantList> rows;
};

// Writes a Jet 4 (Access 2000-2003) file with chosen tables and rows, as the format notes of the
// mdbtools project describe it: the header page with its masked database password, the system catalog,
// and per table a definition page, data pages (as many as the rows need, found through the table's
// usage map), and long-value pages for long memos. No indexes. Values by column type: Boolean bool,
// Integer a 32-bit number, Real double, DateTime QDateTime (local), Text/Memo QString (stored as
// UTF-16), Binary QByteArray; a null QVariant is a null (not allowed for Boolean).
class JetFileWriter {
public:
    explicit JetFileWriter(QString password = {});

    void addTable(const QString& name, const QList<JetColumn>& columns, const QList<QVariantList>& rows);
    // Throws AppError on a value the format cannot hold or when the file cannot be written.
    void write(const QString& path) const;
    QByteArray bytes() const;

    // The page of the named table's definition in the written file (for tests that damage it).
    int definitionPage(const QString& table) const;

private:
    QString m_password;
    QList<JetTableRows> m_tables;
};

} // namespace zanvoro::test
