#pragma once

#include "DbConnection.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace zanvoro {

// The class tree of a card database as paths of class names below the root "所有名片" (class 0):
// the path of a class, and the class of a path, made where it is missing.
class ClassPathTable {
public:
    static QString rootName() { return QStringLiteral("所有名片"); }

    // Reads every row of ClassSet.
    explicit ClassPathTable(DbConnection& connection);

    // The names from the root down to the class; empty for the root, and for a class that is no
    // longer in the tree (its cards are then reachable only under the root).
    QStringList path(qint64 classId) const;
    // The class of the path, 0 for an empty one. Classes missing along the path are inserted into
    // ClassSet, each numbered one above the highest class number, within the caller's transaction.
    qint64 ensure(const QStringList& path);

private:
    struct Row {
        qint64 parent;
        QString name;
    };

    DbConnection& m_connection;
    QHash<qint64, Row> m_rows;
    QHash<qint64, QHash<QString, qint64>> m_children; // the first child of each name
    qint64 m_highest = 0;
};

} // namespace zanvoro
