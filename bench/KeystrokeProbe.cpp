#include "KeystrokeProbe.h"

#include "CardListProbe.h"
#include "CardListQueries.h"
#include "CardSearch.h"
#include "CardTextCopy.h"
#include "DbConnection.h"
#include "SqlDataset.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <stdexcept>

namespace zanvoro::bench {
namespace {

QString statement(const QString& column) {
    return CardSearch::statement(column);
}

} // namespace

KeystrokeProbe::KeystrokeProbe(DbConnection& connection, CardListProbe& screen)
    : m_connection(connection)
    , m_screen(screen)
    , m_copy(std::make_unique<CardTextCopy>(connection))
    , m_search(std::make_unique<CardSearch>(*m_copy, connection))
    , m_list(std::make_unique<SqlDataset>(connection)) {}

KeystrokeProbe::~KeystrokeProbe() = default;

double KeystrokeProbe::readCopy() {
    const auto start = Samples::Clock::now();
    m_copy->rebuild();
    m_copy->waitForReading();
    if (!m_copy->snapshot())
        throw std::runtime_error("the quick search copy could not be read");
    return Samples::millisecondsSince(start);
}

void KeystrokeProbe::measure(const QString& column, const QString& text, int runs, Timing& timing,
                             bool pinyin) {
    double busy = 0;
    int rows = 0;
    byCopy(column, text, pinyin, busy, rows); // warm-up
    if (!pinyin)
        byEngine(column, text, rows);
    // Each way's runs follow one another, as keystrokes do: an engine run in between reads
    // hundreds of megabytes of the file and leaves the next search with the copy evicted from
    // the processor's caches, which typing never does.
    for (int i = 0; i < runs; ++i) {
        timing.copy.add(byCopy(column, text, pinyin, busy, rows));
        timing.copyBusy.add(busy);
    }
    timing.rows = rows;
    if (pinyin)
        return;
    for (int i = 0; i < runs; ++i) {
        int engineRows = 0;
        timing.engine.add(byEngine(column, text, engineRows));
        if (engineRows != rows)
            throw std::runtime_error("the copy and the engine disagree");
    }
}

double KeystrokeProbe::byCopy(const QString& column, const QString& text, bool pinyin, double& busyMs,
                              int& rows) {
    bool done = false;
    bool fromCopy = false;
    double shownMs = 0;
    // The answer is taken on the interface thread as the main window takes it: its keys handed
    // to the one list, which lets go of the previous answer's.
    const auto connection =
        QObject::connect(m_search.get(), &CardSearch::finished, [&](const CardSearch::Answer& answer) {
            const auto delivered = Samples::Clock::now();
            done = true;
            fromCopy = answer->fromCopy;
            if (!fromCopy)
                return;
            CardListQueries::showSearchResult(*m_list, column, text, std::move(answer->keys));
            shownMs = Samples::millisecondsSince(delivered);
        });
    const auto start = Samples::Clock::now();
    m_search->start(column, CardListQueries::searchPattern(text), pinyin ? text : QString());
    busyMs = Samples::millisecondsSince(start);
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (!fromCopy)
        throw std::runtime_error("the copy did not answer");
    busyMs += shownMs + m_screen.timeScreen(*m_list, 0);
    QObject::disconnect(connection);
    rows = m_list->recordCount();
    return Samples::millisecondsSince(start);
}

double KeystrokeProbe::byEngine(const QString& column, const QString& text, int& rows) {
    SqlDataset list(m_connection);
    const auto start = Samples::Clock::now();
    list.setSql(statement(column));
    list.setParam(QStringLiteral("text"), QString(u'%' + text + u'%'));
    list.open();
    m_screen.timeScreen(list, 0);
    rows = list.recordCount();
    return Samples::millisecondsSince(start);
}

} // namespace zanvoro::bench
