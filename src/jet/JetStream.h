#pragma once

#include "JetColumn.h"
#include "JetValue.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QVariantList>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace zanvoro {

// Takes the helper's stream (see JetProtocol.h) in pieces as they arrive and checks every byte of it:
// the opening, each frame's length and tag, every value against its column's type, the text as UTF-16,
// the counts at the end, and that nothing follows the end. Anything else is a JetError.
class JetStream {
public:
    using TableHandler = std::function<void(const JetTable&)>;
    // A row's values in the table's column order; they point into the stream (see JetValue).
    using RowHandler = std::function<void(const JetTable&, std::span<const JetValue>)>;

    // What was asked of the helper: its tables, or the rows of one table (one table frame, then rows).
    enum class Mode { Tables, Rows };

    JetStream(Mode mode, TableHandler onTable, RowHandler onRow = {});

    // Appends bytes and hands on every whole frame among them. Throws JetError.
    void feed(const QByteArray& bytes);
    // Whether the end frame has come (with its count right).
    bool finished() const { return m_finished; }

    // A day number of the file (days since 1899-12-30, the fraction the time of day) as a local date
    // and time; nullopt when it lies outside the years 100 to 9999.
    static std::optional<QDateTime> dateTimeFromDays(double days);
    // The same day and time of day, without the time zone's work of making a QDateTime.
    static std::optional<std::pair<QDate, QTime>> dayAndTime(double days);

private:
    void frame(char tag, QByteArrayView payload);
    JetTable table(QByteArrayView payload) const;
    void row(QByteArrayView payload);

    Mode m_mode;
    TableHandler m_onTable;
    RowHandler m_onRow;
    QByteArray m_buffer;
    qsizetype m_position = 0;
    bool m_opened = false;
    bool m_finished = false;
    std::optional<JetTable> m_table;
    std::vector<JetValue> m_values; // the last row's, kept for its room
    quint64 m_tables = 0;
    quint64 m_rows = 0;
};

} // namespace zanvoro
