#pragma once

#include <QString>
#include <optional>

namespace zanvoro {

class SqlDataset;

// The log of the last backup: one row of table BackDate, read and written through a dialog's query.
class BackupLog {
public:
    struct Entry {
        QString when; // as stored: the date and time as text
        QString archive;
    };

    // The first row, or nothing when no backup was logged. Raises DbError.
    static std::optional<Entry> last(SqlDataset& query);
    // Inserts the row, or overwrites the first one. Raises DbError.
    static void write(SqlDataset& query, const Entry& entry);
    // The current date and time as the log stores it: short date, and the long time unless it is
    // exactly midnight.
    static QString now();
};

} // namespace zanvoro
