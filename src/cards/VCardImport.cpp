/*
 * Reads vCard files into a plan once, then stores that plan once. During the read, batches from
 * the batch reader are appended under their file's index, and each new place is matched, with
 * cancellation checked per card. apply walks the plan in order within one undoable transaction,
 * adding, updating or skipping each card and recording the files' UIDs.
 */
#include "VCardImport.h"

#include "AppError.h"
#include "CardWrites.h"
#include "KeptUids.h"
#include "VCardBatchReader.h"

#include <QSet>
#include <optional>
#include <utility>

namespace zanvoro {

VCardImport::VCardImport(DbConnection& connection, QString databaseIdentity)
    : m_connection(connection)
    , m_identity(std::move(databaseIdentity)) {}

// A single problem that refuses its file blocks the whole import, not just that file's cards.
bool VCardImport::canApply() const {
    if (m_cancelled)
        return false;
    for (const ImportProblem& problem : m_problems)
        if (problem.refusesFile)
            return false;
    return true;
}

bool VCardImport::read(const QStringList& paths) {
    return read(paths, Reading());
}

bool VCardImport::read(const QStringList& paths, const Reading& reading) {
    // The flag is set before anything else, so a second call throws even when the first one raised
    // partway.
    if (std::exchange(m_read, true))
        throw AppError(QStringLiteral("这些文件已经读过了！"));
    const auto cancelled = [&reading] {
        return reading.cancel && reading.cancel->load(std::memory_order_relaxed);
    };
    // The matcher's tables are needed only while reading. The files are read on the batch reader's
    // thread while this one matches.
    CardMatcher matcher(reading.database ? *reading.database : m_connection, m_identity, reading.cancel);
    VCardBatchReader batches(paths, reading.cancel);
    matcher.prepare();
    // The cards' values take about as many bytes as their files: room for them is made once.
    m_plan.reserve(0, qsizetype(batches.bytes()));
    VCardBatch batch;
    int file = -1;
    while (batches.next(batch) && !cancelled()) {
        if (batch.fileStart)
            file = m_plan.addFile(batch.file);
        m_problems.append(batch.problems);
        // append gives the place of the batch's first card. Each new place is matched against the
        // database and may match an earlier place, such as the same person in another file.
        for (qsizetype place = m_plan.append(batch.cards, file); place < m_plan.size(); ++place) {
            if (cancelled())
                break;
            const CardMatcher::Found found = matcher.match(m_plan, place);
            m_plan.setMatch(place, found.match, found.existing, found.earlier);
            m_matched += found.match != PlannedCard::Match::None;
        }
        if (cancelled())
            break;
        if (reading.progress)
            reading.progress(m_plan.size(), batch.bytesRead, batches.bytes());
    }
    // Read again at the end, so a cancel that comes after the last batch still makes the plan
    // unusable.
    m_cancelled = cancelled();
    return !m_cancelled;
}

VCardImport::Outcome VCardImport::apply(Matches matches) {
    if (m_cancelled)
        throw AppError(QStringLiteral("读取文件时取消了，没有导入任何名片！"));
    if (!canApply())
        throw AppError(QStringLiteral("有文件不是vCard文件或无法读取，没有导入任何名片！"));
    if (m_applied)
        throw AppError(QStringLiteral("这些名片已经导入了！"));
    Outcome outcome;
    bool uids = false;
    // Stops at the first planned card with a UID. The kept-UID table is made only when such a card
    // exists and the table is missing.
    for (qsizetype i = 0; !uids && i < m_plan.size(); ++i)
        uids = !m_plan.uid(i).isEmpty();
    if (uids && !KeptUids::exist(m_connection))
        KeptUids::make(m_connection);
    m_connection.undoableTransaction([&] {
        CardWrites writes(m_connection);
        std::optional<KeptUids> kept;
        if (uids)
            kept.emplace(m_connection);
        // A card added or updated keeps the UID of its file; one known by that UID has it already.
        const auto keepUid = [&](qsizetype i, qint64 number) {
            const QByteArrayView uid = m_plan.uid(i);
            // kept is engaged whenever a UID is non-empty, because uids was then found true above.
            if (!uid.isEmpty() && m_plan.match(i) != PlannedCard::Match::Uid)
                kept->keep(number, uid, m_plan.field(i, 0));
        };
        std::vector<qint64> numbers(std::size_t(m_plan.size()), 0); // the card each planned card became
        QSet<qint64> told; // the cards in outcome.cards: each once, however many vCards it took
        std::vector<CardBytes::Note> notes;
        for (qsizetype i = 0; i < m_plan.size(); ++i) {
            const PlannedCard planned = m_plan.planned(i);
            if (planned.match == PlannedCard::Match::None) {
                numbers[std::size_t(i)] = writes.add(m_plan.bytes(i, notes));
                keepUid(i, numbers[std::size_t(i)]);
                ++outcome.added;
                outcome.cards.append(numbers[std::size_t(i)]);
                if (matches == Matches::Update)
                    told.insert(numbers[std::size_t(i)]);
                continue;
            }
            // An Earlier match takes the number given to that earlier place, which this loop has
            // already set. For example, place 0 added as 57 and place 3 matching it both map to
            // 57.
            const qint64 number = planned.match == PlannedCard::Match::Earlier
                                      ? numbers[std::size_t(planned.earlier)]
                                      : planned.existing;
            numbers[std::size_t(i)] = number;
            if (matches == Matches::Skip) {
                ++outcome.skipped;
                continue;
            }
            writes.update(number, m_plan.record(i));
            keepUid(i, number);
            ++outcome.updated;
            // Under Update an added card is already in told, so a later update of it counts in
            // updated but is listed once: cards stays [57].
            if (!told.contains(number)) {
                told.insert(number);
                outcome.cards.append(number);
            }
        }
    });
    // Set only after the transaction returns, so an apply that raised leaves the plan marked
    // unapplied.
    m_applied = true;
    return outcome;
}

} // namespace zanvoro
