#pragma once

#include "EngineStatement.h"

namespace zanvoro {

// The rows of a reading statement of the form "... where <number> >= ?1 order by <number>, ..."
// (the number its first column), visited for a list of numbers in any order. Over a short gap the
// statement steps forward; over a long one, or back, it starts again at the number: a list in the
// table's order reads the table once, a scattered list costs one lookup per number.
class NumberedRows {
public:
    explicit NumberedRows(EngineStatement& statement)
        : m_statement(statement) {}

    // Puts the statement on the first row of `number`; false when there is none.
    bool find(qint64 number);
    // After find: the next row of the same number; false when there is none.
    bool nextOfSame();

private:
    void startAt(qint64 number);
    void step();

    EngineStatement& m_statement;
    bool m_started = false;
    bool m_onRow = false;
    qint64 m_number = 0; // the number of the row the statement stands on
    qint64 m_from = 0;   // the statement stands on the first row whose number is m_from or more
};

} // namespace zanvoro
