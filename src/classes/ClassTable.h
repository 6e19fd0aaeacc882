#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <functional>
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

    // Where the tree is stored: its table, and the fields of a class's key, its parent's key and its
    // text.
    struct Names {
        QString table;
        QString keyField;
        QString parentField;
        QString displayField;
    };

    ClassTable(QSqlDatabase db, Names names);

    // Rows whose parent field equals key; raises DbError.
    std::vector<Row> children(int key);
    int keyOf(const Row& row) const;
    QString textOf(const Row& row) const;

    // One class met by a walk: its row, its key, and the position (in the order of the walk) of
    // the class it was found under, -1 for a child of the walk's start.
    struct Visit {
        const Row& row;
        int key;
        int parent;
    };

    // The one walk of the class tree: every class below key, depth first, each class before its
    // children, siblings in the engine's order. The start key counts as met, and a key met a
    // second time (a loop in the table) is not followed again. The walk ends early when stop
    // returns true. Raises DbError and conversion errors where they are met.
    void walk(int key, const std::function<void(const Visit&)>& visit,
              const std::function<bool()>& stop = {});
    // key followed by every class below it, in the order of the walk.
    QList<int> subtree(int key);

private:
    QSqlDatabase m_db;
    Names m_names;
    QSqlQuery m_query;
    bool m_prepared = false;
};

} // namespace zanvoro
