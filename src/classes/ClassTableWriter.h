#pragma once

#include <QString>

namespace zanvoro {

class DbConnection;

// The writes of the class table: the number a new class gets, a class added, a class deleted with
// every class below it. Cards are never touched. Raises DbError with the engine's text.
class ClassTableWriter {
public:
    ClassTableWriter(DbConnection& connection, QString table, QString keyField, QString parentField,
                     QString displayField);

    // One more than the highest class number in use in the class table or on any card; only whole
    // numbers count. Raises DbError when no number is left.
    int nextKey();
    // Adds class key under parentKey, named exactly as given.
    void add(int key, int parentKey, const QString& name);
    // Deletes class key and every class below it, each class after all classes below it, in one
    // transaction: all of them, or, when one statement fails, none. It can be undone (撤销).
    void deleteSubtree(int key);

private:
    DbConnection& m_connection;
    QString m_table;
    QString m_keyField;
    QString m_parentField;
    QString m_displayField;
};

} // namespace zanvoro
