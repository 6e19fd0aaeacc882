#pragma once

#include <QHash>
#include <QVariant>
#include <QVector>
#include <vector>

namespace zanvoro {

using Row = QVector<QVariant>;

// The rows of a result that were read lately, in blocks of consecutive positions, so that a view
// scrolling over a long result reads each screenful once and memory stays bounded.
class RowCache {
public:
    static constexpr int kBlockRows = 128;
    static constexpr int kMaxBlocks = 64;

    static int blockOf(int row) { return row / kBlockRows; }
    const Row* find(int row);
    void store(int block, std::vector<Row> rows);
    void clear();

private:
    struct Block {
        std::vector<Row> rows;
        quint64 lastUse = 0;
    };
    QHash<int, Block> m_blocks;
    quint64 m_clock = 0;
};

} // namespace zanvoro
