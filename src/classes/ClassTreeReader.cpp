/*
 * Walks the class tree from key 0 on a connection of this call's own, appending each class with
 * its key, parent position and text; the first AppError ends it quietly.
 */
#include "ClassTreeReader.h"

#include "AppError.h"
#include "DbConnection.h"

namespace zanvoro {

ClassTreeReader::ClassTreeReader(QString filePath, ClassTable::Names names)
    : m_filePath(std::move(filePath))
    , m_names(std::move(names)) {}

void ClassTreeReader::read(TreeFillResult& result, const std::function<bool()>& stop) const {
    result.complete = false;
    bool stopped = false;
    try {
        DbConnection connection(m_filePath);
        ClassTable table(connection.database(), m_names);
        table.walk(
            0,
            [&](const ClassTable::Visit& v) {
                result.nodes.append({v.key, v.parent, table.textOf(v.row)});
            },
            [&] { return stopped = stop && stop(); });
        // Skipped when the walk raises, so complete keeps the false set at the start; it is also
        // false when stop ended the walk.
        result.complete = !stopped;
    } catch (const AppError&) {
        // The classes read so far are shown, left folded.
    }
}

} // namespace zanvoro
