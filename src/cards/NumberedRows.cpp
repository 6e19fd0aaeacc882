/*
 * Walks a statement ordered by number. It steps forward over small gaps and restarts at the wanted
 * number after a long gap or any backward move.
 */
#include "NumberedRows.h"

namespace zanvoro {
namespace {

// Numbers further ahead than this are looked up rather than stepped to.
constexpr qint64 kStepAhead = 32;

} // namespace

void NumberedRows::startAt(qint64 number) {
    m_statement.restart();
    m_statement.bindInteger(1, number);
    m_started = true;
    m_from = number;
    step();
}

void NumberedRows::step() {
    m_onRow = m_statement.next();
    if (m_onRow)
        m_number = m_statement.integer(0);
}

bool NumberedRows::find(qint64 number) {
    if (!m_started || number < m_from) {
        startAt(number);
    } else {
        while (m_onRow && m_number < number) {
            // Example: standing on 10 and asked for 50, the gap of 40 exceeds 32, so one restart
            // replaces up to 40 steps.
            if (number - m_number > kStepAhead) {
                startAt(number);
                break;
            }
            step();
        }
        m_from = number;
    }
    return m_onRow && m_number == number;
}

bool NumberedRows::nextOfSame() {
    const qint64 number = m_number;
    step();
    if (m_onRow && m_number == number)
        return true;
    // The statement now stands past every row of number, which lets a later find of number + 1 or
    // more simply step on.
    m_from = number + 1;
    return false;
}

} // namespace zanvoro
