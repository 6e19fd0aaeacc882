#include "ClassTreeReader.h"

#include "AppError.h"
#include "ClassTable.h"
#include "DbConnection.h"

namespace zanvoro {

ClassTreeReader::ClassTreeReader(QString filePath, QString table, QString keyField, QString parentField,
                                 QString displayField)
    : m_filePath(std::move(filePath))
    , m_table(std::move(table))
    , m_keyField(std::move(keyField))
    , m_parentField(std::move(parentField))
    , m_displayField(std::move(displayField)) {}

void ClassTreeReader::read(TreeFillResult& result, const std::function<bool()>& stop) const {
    result.complete = false;
    bool stopped = false;
    try {
        DbConnection connection(m_filePath);
        ClassTable table(connection.database(), m_table, m_keyField, m_parentField, m_displayField);
        table.walk(
            0,
            [&](const ClassTable::Visit& v) {
                result.nodes.append({v.key, v.parent, table.textOf(v.row)});
            },
            [&] { return stopped = stop && stop(); });
        result.complete = !stopped;
    } catch (const AppError&) {
        // The classes read so far are shown, left folded.
    }
}

} // namespace zanvoro
