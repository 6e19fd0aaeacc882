#pragma once

#include <QString>
#include <QVariantMap>
#include <atomic>
#include <optional>
#include <vector>

namespace zanvoro {

class DbConnection;

// Reads the row keys a key statement lists ("select rowid from T ..."), in its order, straight
// from the engine: a million keys without a value object per row. Any thread may read on a
// connection it made itself.
class RowKeyReader {
public:
    // The keys, or nothing when cancelled became true meanwhile (the engine is interrupted within
    // a moment). Parameters are bound by name as DbConnection::run binds them. Raises DbError with
    // the engine's text.
    static std::optional<std::vector<qint64>> read(DbConnection& connection, const QString& keyStatement,
                                                   const QVariantMap& params,
                                                   const std::atomic_bool& cancelled);
};

} // namespace zanvoro
