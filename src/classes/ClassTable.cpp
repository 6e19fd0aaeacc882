#include "ClassTable.h"

#include "DbError.h"
#include "FieldType.h"

#include <QSet>
#include <QSqlError>
#include <QSqlRecord>

namespace zanvoro {

ClassTable::ClassTable(QSqlDatabase db, QString table, QString keyField, QString parentField,
                       QString displayField)
    : m_db(std::move(db))
    , m_table(std::move(table))
    , m_keyField(std::move(keyField))
    , m_parentField(std::move(parentField))
    , m_displayField(std::move(displayField))
    , m_query(m_db) {
    m_query.setForwardOnly(true);
}

std::vector<ClassTable::Row> ClassTable::children(int key) {
    // One statement serves every level; only the parent key changes.
    if (!m_prepared) {
        if (!m_query.prepare(QStringLiteral("select * from ") + m_table + QStringLiteral(" where ") +
                             m_parentField + QStringLiteral(" = :parent")))
            throw DbError::fromSql(m_query.lastError());
        m_prepared = true;
    }
    m_query.bindValue(QStringLiteral(":parent"), key);
    if (!m_query.exec())
        throw DbError::fromSql(m_query.lastError());
    const QSqlRecord record = m_query.record();
    const int keyColumn = record.indexOf(m_keyField);
    const int textColumn = record.indexOf(m_displayField);
    if (keyColumn < 0 || textColumn < 0)
        throw DbError(
            QStringLiteral("Field '%1' not found").arg(keyColumn < 0 ? m_keyField : m_displayField));
    std::vector<Row> rows;
    while (m_query.next())
        rows.push_back({m_query.value(keyColumn), m_query.value(textColumn)});
    if (m_query.lastError().isValid())
        throw DbError::fromSql(m_query.lastError());
    m_query.finish();
    return rows;
}

int ClassTable::keyOf(const Row& row) const {
    return FieldConvert::toInteger(row.key, m_keyField);
}

QString ClassTable::textOf(const Row& row) const {
    return FieldConvert::toText(row.text, FieldType::Text, m_displayField);
}

QList<int> ClassTable::subtree(int key) {
    QList<int> keys;
    QSet<int> seen;
    // Pending rows, the next to visit last; a class's children go on in reverse so that they come
    // off in the engine's order.
    std::vector<QVariant> pending{QVariant(key)};
    while (!pending.empty()) {
        const int current = FieldConvert::toInteger(pending.back(), m_keyField);
        pending.pop_back();
        if (seen.contains(current))
            continue;
        seen.insert(current);
        keys.append(current);
        const std::vector<Row> rows = children(current);
        for (auto it = rows.rbegin(); it != rows.rend(); ++it)
            pending.push_back(it->key);
    }
    return keys;
}

} // namespace zanvoro
