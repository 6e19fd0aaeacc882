#include "DuplicateSearch.h"

#include "AppError.h"
#include "DbConnection.h"
#include "IgnoredDuplicates.h"
#include "ThreadHandOver.h"

#include <QSqlQuery>
#include <QStringList>
#include <QThread>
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
    , m_filePath(std::move(filePath)) {}

DuplicateSearch::~DuplicateSearch() {
    stop();
    delete m_thread;
}

void DuplicateSearch::start() {
    stop();
    delete m_thread;
    m_cancel = false;
    m_done = 0;
    m_total = 0;
    m_busy = true;
    m_result = {};
    const int generation = ++m_generation;
    m_thread = QThread::create([this, generation] { run(generation); });
    ThreadHandOver::handOver(this);
    m_thread->start();
}

bool DuplicateSearch::isBusy() const {
    return m_busy;
}

void DuplicateSearch::stop() {
    if (!m_thread)
        return;
    m_cancel = true;
    m_thread->wait();
    ThreadHandOver::takeOver(this);
    m_busy = false;
}

DuplicateSearchResult DuplicateSearch::take() {
    if (m_thread) {
        m_thread->wait();
        ThreadHandOver::takeOver(this);
    }
    return std::move(m_result);
}

void DuplicateSearch::run(int generation) {
    ThreadHandOver::takeOver(this);
    DuplicateSearchResult result;
    try {
        DbConnection connection(m_filePath);
        const auto progress = [this, generation](qint64 done, qint64 total) {
            m_done = done;
            m_total = total;
            // One report waiting at a time: the interface thread reads the latest figures.
            if (m_progressPosted.exchange(true))
                return;
            ThreadHandOver::queue(&m_progressPosted, [this, generation] {
                QMetaObject::invokeMethod(
                    this,
                    [this, generation] {
                        ThreadHandOver::takeOver(&m_progressPosted);
                        m_progressPosted = false;
                        if (m_busy && generation == m_generation)
                            Q_EMIT progressed(m_done, m_total);
                    },
                    Qt::QueuedConnection);
            });
        };
        const QList<DuplicateGroup> found = DuplicateFinder::find(connection, progress, &m_cancel);
        if (!m_cancel) {
            result.groups = IgnoredDuplicates::shown(found, IgnoredDuplicates::read(connection));
            result.names = namesOf(connection, result.groups, m_cancel);
        }
    } catch (const AppError& error) {
        result.error = error.message();
    } catch (const std::exception& error) {
        result.error = QString::fromUtf8(error.what());
    }
    if (m_cancel) {
        ThreadHandOver::handOver(this); // stop() takes over after its wait
        return;
    }
    m_result = std::move(result);
    ThreadHandOver::queue(this, [this, generation] {
        QMetaObject::invokeMethod(
            this,
            [this, generation] {
                ThreadHandOver::takeOver(this);
                if (!m_busy || generation != m_generation)
                    return; // stopped, or a newer search was started since
                m_busy = false;
                Q_EMIT finished();
            },
            Qt::QueuedConnection);
    });
}

} // namespace zanvoro
