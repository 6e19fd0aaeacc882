#pragma once

#include "JetColumn.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace zanvoro::test {

// The six tables of a card database as the Windows program keeps them in its Jet 4 file.
struct V20Table {
    QString name;
    QList<JetColumn> columns;
    QList<QVariantList> rows;
};

// Writes card databases as the Windows program made them. Table and column names are spelled in
// letter cases of their own, as the file may spell them; Zip's column names are Chinese.
class V20JetFile {
public:
    // Two classes, three cards (nulls, a long memo, Chinese text), notes with dates, the password
    // "旧密码" with the first-run flag cleared, a backup log row and three postal codes.
    static QList<V20Table> sample();
    // cards cards filed under three classes, with one note each.
    static QList<V20Table> generated(int cards);
    // Writes the tables with the password (the Windows program's unless given).
    static void write(const QString& path, const QList<V20Table>& tables, const QString& password = {});
    static QString windowsPassword() { return QStringLiteral("gzkkahba61"); }
};

} // namespace zanvoro::test
