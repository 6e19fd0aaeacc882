#pragma once

#include "JetColumn.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

namespace zanvoro::test {

// A V1.0 card database for one test, written as a Jet 4 file: the tables Card and Note_Card with the
// V1.0 fields, rows of cards and notes, and the V1.0 password. Every part can be changed before
// write() to make a file that is wrong in one way.
struct V1File {
    // A card with every field filled from its number and name ("Telphone" holds "010-<id>").
    static QVariantList card(int id, const QString& name);
    static QVariantList note(const QDateTime& date, const QString& text, const QVariant& cardId);

    // Removes a column (and its values from every row) of table "Card" or "Note_Card".
    void dropColumn(const QString& table, const QString& column);
    // The column's position in the table.
    int column(const QString& table, const QString& column) const;

    // Writes the file; an empty table name leaves the table out.
    void write(const QString& path) const;

    QString password;
    QString cardTable = QStringLiteral("Card");
    QString noteTable = QStringLiteral("Note_Card");
    QList<JetColumn> cardColumns;
    QList<JetColumn> noteColumns;
    QList<QVariantList> cards;
    QList<QVariantList> notes;

    V1File();
};

} // namespace zanvoro::test
