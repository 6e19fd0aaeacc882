/*
 * Keeps the ClassSet tree in memory, by number and by parent and child name. It turns class
 * numbers into name paths and paths into class numbers. ensure writes each new class to the table
 * and to both maps, so path sees it at once.
 */
#include "ClassPathTable.h"

#include <QSqlQuery>
#include <QVariant>

namespace zanvoro {

ClassPathTable::ClassPathTable(DbConnection& connection)
    : m_connection(connection) {
    QSqlQuery rows = m_connection.run(QStringLiteral("select ID, PID, Name from ClassSet order by ID"));
    while (rows.next()) {
        const qint64 id = rows.value(0).toLongLong();
        const Row row{rows.value(1).toLongLong(), rows.value(2).toString()};
        m_rows.insert(id, row);
        QHash<QString, qint64>& siblings = m_children[row.parent];
        // Rows come by ascending ID, so among siblings of one name, ensure finds the lowest
        // number.
        if (!siblings.contains(row.name))
            siblings.insert(row.name, id);
        m_highest = std::max(m_highest, id);
    }
}

QStringList ClassPathTable::path(qint64 classId) const {
    QStringList names;
    qint64 id = classId;
    // A tree of n classes is at most n deep; more steps than that is a loop in the table.
    for (qsizetype steps = 0; id != 0 && steps <= m_rows.size(); ++steps) {
        const auto row = m_rows.constFind(id);
        if (row == m_rows.constEnd())
            return {};
        names.prepend(row->name);
        id = row->parent;
    }
    // A walk cut short by the step limit ends away from 0 and gives no path.
    return id == 0 ? names : QStringList();
}

qint64 ClassPathTable::ensure(const QStringList& path) {
    // An empty path never enters the loop and gives class 0, the root.
    qint64 parent = 0;
    for (const QString& name : path) {
        QHash<QString, qint64>& siblings = m_children[parent];
        const auto found = siblings.constFind(name);
        if (found != siblings.constEnd()) {
            parent = *found;
            continue;
        }
        const qint64 id = ++m_highest;
        m_connection.exec(
            QStringLiteral("insert into ClassSet (ID, PID, Name) values (:ID, :PID, :Name)"),
            {{QStringLiteral("ID"), id}, {QStringLiteral("PID"), parent}, {QStringLiteral("Name"), name}});
        m_rows.insert(id, Row{parent, name});
        siblings.insert(name, id);
        parent = id;
    }
    return parent;
}

} // namespace zanvoro
