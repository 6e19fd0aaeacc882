/*
 * Keeps at most kMaxBlocks blocks of kBlockRows rows, keyed by block number. A counter stamps a
 * block on each find hit and each store, and the block with the oldest stamp is evicted first.
 */
#include "RowCache.h"

namespace zanvoro {

const Row* RowCache::find(int row) {
    auto it = m_blocks.find(blockOf(row));
    if (it == m_blocks.end())
        return nullptr;
    const auto offset = static_cast<std::size_t>(row % kBlockRows);
    // The last block of a result may hold fewer than kBlockRows rows.
    if (offset >= it->rows.size())
        return nullptr;
    it->lastUse = ++m_clock;
    return &it->rows[offset];
}

void RowCache::store(int block, std::vector<Row> rows) {
    // Replacing a block already held evicts nothing.
    if (m_blocks.size() >= kMaxBlocks && !m_blocks.contains(block)) {
        auto oldest = m_blocks.begin();
        for (auto it = m_blocks.begin(); it != m_blocks.end(); ++it)
            if (it->lastUse < oldest->lastUse)
                oldest = it;
        m_blocks.erase(oldest);
    }
    m_blocks.insert(block, Block{std::move(rows), ++m_clock});
}

void RowCache::clear() {
    m_blocks.clear();
}

} // namespace zanvoro
