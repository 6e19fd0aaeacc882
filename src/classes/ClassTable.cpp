/*
 * Reads a class tree out of a table whose table, key, parent and display field names come in
 * Names. children() runs one prepared query per parent key. walk() goes depth first below a key,
 * visiting each class once together with its parent's index among the classes visited, and
 * subtree() collects the keys. Database failures are thrown as DbError.
 */
#include "ClassTable.h"

#include "DbError.h"
#include "FieldType.h"

#include <QSet>
#include <QSqlError>
#include <QSqlRecord>

namespace zanvoro {

ClassTable::ClassTable(QSqlDatabase db, Names names)
    : m_db(std::move(db))
    , m_names(std::move(names))
    , m_query(m_db) {
    // Rows are read once, in order.
    m_query.setForwardOnly(true);
}

std::vector<ClassTable::Row> ClassTable::children(int key) {
    // One statement serves every level; only the parent key changes.
    if (!m_prepared) {
        if (!m_query.prepare(QStringLiteral("select * from ") + m_names.table + QStringLiteral(" where ") +
                             m_names.parentField + QStringLiteral(" = :parent")))
            throw DbError::fromSql(m_query.lastError());
        m_prepared = true;
    }
    m_query.bindValue(QStringLiteral(":parent"), key);
    if (!m_query.exec())
        throw DbError::fromSql(m_query.lastError());
    const QSqlRecord record = m_query.record();
    // The fields are looked up after exec, and a missing one is thrown rather than read as column
    // -1.
    const int keyColumn = record.indexOf(m_names.keyField);
    const int textColumn = record.indexOf(m_names.displayField);
    if (keyColumn < 0 || textColumn < 0)
        throw DbError(QStringLiteral("Field '%1' not found")
                          .arg(keyColumn < 0 ? m_names.keyField : m_names.displayField));
    std::vector<Row> rows;
    while (m_query.next())
        rows.push_back({m_query.value(keyColumn), m_query.value(textColumn)});
    // An error met while stepping through rows is thrown, not taken for the end of the rows.
    if (m_query.lastError().isValid())
        throw DbError::fromSql(m_query.lastError());
    // The result is released before walk() runs the same query again for the next parent.
    m_query.finish();
    return rows;
}

int ClassTable::keyOf(const Row& row) const {
    return FieldConvert::toInteger(row.key, m_names.keyField);
}

QString ClassTable::textOf(const Row& row) const {
    return FieldConvert::toText(row.text, FieldType::Text, m_names.displayField);
}

void ClassTable::walk(int key, const std::function<void(const Visit&)>& visit,
                      const std::function<bool()>& stop) {
    struct Pending {
        Row row;
        int parent;
    };
    // The root counts as seen. A class that shows up again, through a loop or a duplicate row, is
    // skipped, so the walk ends.
    QSet<int> seen{key};
    // The next to visit is last; a class's children go on in reverse, so that they come off in
    // the engine's order.
    std::vector<Pending> pending;
    // This is the order number of each visited class, passed to its children as their parent. For
    // example, with root children A and B, A is 0, A's children get parent 0, and B is numbered
    // after A's whole subtree.
    int visited = 0;
    const auto queueChildren = [&](int parentKey, int parent) {
        const std::vector<Row> rows = children(parentKey);
        for (auto it = rows.rbegin(); it != rows.rend(); ++it)
            pending.push_back({*it, parent});
    };
    queueChildren(key, -1);
    // stop is asked before each visit, so a walk can end midway.
    while (!pending.empty() && !(stop && stop())) {
        const Pending next = std::move(pending.back());
        pending.pop_back();
        const int current = keyOf(next.row);
        if (seen.contains(current))
            continue;
        seen.insert(current);
        visit({next.row, current, next.parent});
        queueChildren(current, visited++);
    }
}

// The key itself comes first, then every class below it in walk order.
QList<int> ClassTable::subtree(int key) {
    QList<int> keys{key};
    walk(key, [&keys](const Visit& v) { keys.append(v.key); });
    return keys;
}

} // namespace zanvoro
