#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <vector>

namespace zanvoro {

// Reads the class table one level at a time: the rows under a parent key, in the engine's order.
// Values are handed over as stored and converted (strictly) only when the caller visits the row,
// so that a bad value stops a walk exactly where it is met.
class ClassTable {
public:
    struct Row {
        QVariant key;
        QVariant text;
    };

    ClassTable(QSqlDatabase db, QString table, QString keyField, QString parentField, QString displayField);

    // Rows whose parent field equals key; raises DbError.
    std::vector<Row> children(int key);
    int keyOf(const Row& row) const;
    QString textOf(const Row& row) const;

    // key followed by every class below it, depth first, each class before its children.
    // A key met a second time (a loop in the table) is not followed again.
    QList<int> subtree(int key);

private:
    QSqlDatabase m_db;
    QString m_table;
    QString m_keyField;
    QString m_parentField;
    QString m_displayField;
    QSqlQuery m_query;
    bool m_prepared = false;
};

} // namespace zanvoro
