/*
 * Runs DuplicateFinder on the BackgroundRead worker, drops the groups marked as not duplicates and
 * reads the names of the cards left. The result is handed over through m_result. The worker writes
 * m_result and the progress counters. The owning thread reads m_result only after waitForThread in
 * take(), and the counters only through the atomics.
 */
#include "DuplicateSearch.h"

#include "DbConnection.h"
#include "IgnoredDuplicates.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace zanvoro {
namespace {

constexpr qsizetype kNamesAtOnce = 500;

// The names of the cards of the groups, read a few hundred at a time.
QHash<qint64, QString> namesOf(DbConnection& connection, const QList<DuplicateGroup>& groups,
                               const std::atomic_bool& cancel) {
    QList<qint64> cards;
    for (const DuplicateGroup& group : groups)
        cards.append(group.cards);
    QHash<qint64, QString> names;
    names.reserve(cards.size());
    connection.transaction([&] {
        // The ids go into the query text in batches of at most 500 numbers, all inside one
        // transaction. A cancel stops the reading between batches.
        for (qsizetype first = 0; first < cards.size() && !cancel; first += kNamesAtOnce) {
            QStringList numbers;
            for (qsizetype i = first; i < std::min(cards.size(), first + kNamesAtOnce); ++i)
                numbers.append(QString::number(cards[i]));
            QSqlQuery rows = connection.run(QStringLiteral("select ID, Name from NameCard where ID in (%1)")
                                                .arg(numbers.join(QLatin1Char(','))));
            while (rows.next())
                names.insert(rows.value(0).toLongLong(), rows.value(1).toString());
        }
    });
    return names;
}

} // namespace

DuplicateSearch::DuplicateSearch(QString filePath, QObject* parent)
    : QObject(parent)
    , m_filePath(std::move(filePath)) {
    // The counters are read when the slot runs, so it shows the latest counts.
    connect(&m_read, &BackgroundRead::progressed, this, [this] { Q_EMIT progressed(m_done, m_total); });
    connect(&m_read, &BackgroundRead::finished, this, &DuplicateSearch::finished);
}

DuplicateSearch::~DuplicateSearch() {
    m_read.stop(); // before the result the thread writes goes
}

void DuplicateSearch::start() {
    // The previous thread must stop before the counters and m_result are reset, because it writes
    // them.
    m_read.stop();
    m_done = 0;
    m_total = 0;
    m_result = {};
    m_read.start(m_filePath, [this](DbConnection& connection, const BackgroundRead::Task& task) {
        const auto progress = [this, &task](qint64 done, qint64 total) {
            m_done = done;
            m_total = total;
            task.progressed();
        };
        const QList<DuplicateGroup> found = DuplicateFinder::find(connection, progress, task.cancel());
        // A cancelled search leaves m_result empty.
        if (task.cancelled())
            return;
        DuplicateSearchResult result;
        result.groups = IgnoredDuplicates::shown(found, IgnoredDuplicates::read(connection));
        result.names = namesOf(connection, result.groups, *task.cancel());
        m_result = std::move(result);
    });
}

bool DuplicateSearch::isBusy() const {
    return m_read.isBusy();
}

DuplicateSearchResult DuplicateSearch::take() {
    m_read.waitForThread();
    // std::exchange leaves m_result empty, so a second take() without a new search gives no
    // groups.
    DuplicateSearchResult result = std::exchange(m_result, {});
    result.error = m_read.error();
    return result;
}

} // namespace zanvoro
