#pragma once

#include <QStringList>

namespace zanvoro::bench {

// mdbtools' own reader, the yardstick of the Access benchmarks: `mdb-export FILE TABLE` for each
// table in turn, its output thrown away.
class MdbExport {
public:
    // Wall time in milliseconds from the first start to the last exit; raises AppError when a run
    // fails.
    static double milliseconds(const QString& file, const QStringList& tables);
};

} // namespace zanvoro::bench
