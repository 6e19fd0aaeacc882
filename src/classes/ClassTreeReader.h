#pragma once

#include "ClassTable.h"
#include "TreeFillResult.h"

#include <QString>
#include <functional>

namespace zanvoro {

// Reads the whole class tree of a database file, as a fill shows it, on a connection of its own:
// every class below the root, depth first, each class before its children, siblings in the
// engine's order. Made for a worker thread; touches nothing but the file.
class ClassTreeReader {
public:
    ClassTreeReader(QString filePath, ClassTable::Names names);

    // Adds the classes to result.nodes; result.complete tells whether every class was read. The
    // reading stops early when stop returns true, and at the first error (a file that cannot be
    // opened, a missing table or field, a value that does not convert), leaving the classes read
    // so far in result. Raises nothing.
    void read(TreeFillResult& result, const std::function<bool()>& stop = {}) const;

private:
    QString m_filePath;
    ClassTable::Names m_names;
};

} // namespace zanvoro
