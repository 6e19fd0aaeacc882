/*
 * Reads every card in ID order and passes each card's number, and the keys DuplicateKeys derives
 * from its fields, to DuplicateLinks. It returns the groups DuplicateLinks forms. All reading runs
 * inside one transaction, and progress and cancellation are handled between blocks.
 */
#include "DuplicateFinder.h"

#include "DuplicateKeys.h"
#include "DuplicateLinks.h"

#include <QSqlQuery>
#include <QVariant>
#include <limits>

namespace zanvoro {
namespace {

constexpr int kBlock = 4096;

} // namespace

QList<DuplicateGroup> DuplicateFinder::find(DbConnection& connection, const Progress& progress,
                                            const std::atomic_bool* cancel) {
    DuplicateLinks links;
    const DuplicateKeys::Sink addKey = [&links](DuplicateReason reason, const QString& key) {
        links.addKey(reason, key);
    };
    bool cancelled = false;
    connection.transaction([&] {
        const qint64 total = connection.scalar(QStringLiteral("select count(*) from NameCard")).toLongLong();
        // Paging on "ID > last" from the lowest qint64 reads each card once, even with gaps in the
        // numbering.
        qint64 last = std::numeric_limits<qint64>::min();
        qint64 done = 0;
        for (;;) {
            if (cancel && cancel->load()) {
                cancelled = true;
                return;
            }
            QSqlQuery block = connection.run(
                QStringLiteral("select ID, Name, Company, Telephone, Email, Fax, Mobile from NameCard "
                               "where ID > :Last order by ID limit %1")
                    .arg(kBlock),
                {{QStringLiteral("Last"), last}});
            int rows = 0;
            while (block.next()) {
                last = block.value(0).toLongLong();
                links.addCard(last);
                // The six values go in the order the select lists them after ID.
                DuplicateKeys::of({block.value(1).toString(), block.value(2).toString(),
                                   block.value(3).toString(), block.value(4).toString(),
                                   block.value(5).toString(), block.value(6).toString()},
                                  addKey);
                ++rows;
            }
            block.finish();
            done += rows;
            if (progress)
                progress(std::min(done, total), total);
            // A short block is the last; a full last block costs one more, empty, query.
            if (rows < kBlock)
                break;
        }
    });
    // A cancellation set during the last block is caught here too, and the groups gathered so far
    // are dropped.
    if (cancelled || (cancel && cancel->load()))
        return {};
    return links.groups();
}

} // namespace zanvoro
