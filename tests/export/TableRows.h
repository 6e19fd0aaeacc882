#pragma once

#include "ExportRowSource.h"

#include <QList>
#include <QVariant>
#include <functional>

namespace zanvoro::test {

// Rows given as values, shown as their text ("" for null); optionally fails at a given row.
class TableRows : public ExportRowSource {
public:
    explicit TableRows(QList<QVariantList> rows)
        : m_rows(std::move(rows)) {}

    // Raises the given error when the export reaches row `row` (0-based).
    void failAt(int row, std::function<void()> raise) {
        m_failRow = row;
        m_raise = std::move(raise);
    }

    int rowCount() const override { return static_cast<int>(m_rows.size()); }
    bool nextRow() override {
        ++m_row;
        if (m_row == m_failRow)
            m_raise();
        return m_row < m_rows.size();
    }
    QString text(int column) const override {
        const QVariant v = value(column);
        return v.isNull() ? QString() : v.toString();
    }
    QVariant value(int column) const override { return m_rows.at(m_row).value(column); }

private:
    QList<QVariantList> m_rows;
    int m_row = -1;
    int m_failRow = -1;
    std::function<void()> m_raise;
};

} // namespace zanvoro::test
