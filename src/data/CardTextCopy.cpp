#include "CardTextCopy.h"

#include "DbConnection.h"
#include "DbError.h"
#include "LikePattern.h"
#include "ThreadHandOver.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QStringList>
#include <QThread>
#include <QVariant>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

namespace zanvoro {

CardTextCopy::CardTextCopy(DbConnection& connection, QObject* parent)
    : QObject(parent)
    , m_connection(connection) {}

CardTextCopy::~CardTextCopy() {
    stopReader();
}

void CardTextCopy::rebuild() {
    ++m_writes;
    startReading(false);
}

void CardTextCopy::stop() {
    if (stopReader())
        Q_EMIT readingStopped();
}

bool CardTextCopy::stopReader() {
    if (!m_reader)
        return false;
    m_stopReader->store(true);
    m_reader->wait();
    ThreadHandOver::takeOver(this);
    delete m_reader;
    m_reader = nullptr;
    ++m_generation; // whatever it posted is dropped
    return true;
}

void CardTextCopy::waitForReading() {
    if (!m_reader)
        return;
    m_reader->wait();
    ThreadHandOver::takeOver(this);
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void CardTextCopy::startReading(bool keepCurrent) {
    stopReader();
    m_writtenWhileReading.clear();
    if (!keepCurrent && m_snapshot)
        publish(nullptr);
    const int generation = ++m_generation;
    auto stopFlag = std::make_shared<std::atomic_bool>(false);
    m_stopReader = stopFlag;
    const QString filePath = m_connection.filePath();
    m_reader = QThread::create([this, generation, stopFlag, filePath] {
        // The toolkit's thread priorities do nothing on this system; a niceness does: the interface
        // thread (opening the list after the login) goes first.
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
        std::shared_ptr<const CardTextTable> table;
        bool failed = false;
        try {
            DbConnection connection(filePath);
            table = CardTextTable::read(connection.database(), *stopFlag);
        } catch (const std::exception& error) {
            qWarning("The quick search copy could not be read: %s", error.what());
            failed = true;
        }
        // What the reading used and freed (the connection's cache, the rows as read, the count of
        // repeated texts) goes back to the system rather than staying in the process beside the
        // copy.
        malloc_trim(0);
        ThreadHandOver::handOver(this); // for stop(), which waits for this thread
        if (!stopFlag->load())
            ThreadHandOver::queue(this, [&] {
                QMetaObject::invokeMethod(
                    this,
                    [this, generation, table, failed] {
                        ThreadHandOver::takeOver(this);
                        finishReading(generation, table, failed);
                    },
                    Qt::QueuedConnection);
            });
    });
    m_reader->start(QThread::LowPriority);
}

void CardTextCopy::finishReading(int generation, std::shared_ptr<const CardTextTable> table, bool failed) {
    if (generation != m_generation)
        return;
    m_reader->wait();
    delete m_reader;
    m_reader = nullptr;
    if (failed || !table) {
        publish(nullptr);
        return;
    }
    // Cards written while the table was being read may or may not be in it: read them again.
    const QList<qint64> written = std::exchange(m_writtenWhileReading, {});
    m_snapshot = std::make_shared<CardTextSnapshot>(std::move(table));
    if (!written.isEmpty() && !readCards(written))
        return;
    ++m_version;
    Q_EMIT changed();
}

void CardTextCopy::cardsChanged(const QList<qint64>& keys) {
    if (keys.isEmpty())
        return;
    ++m_writes;
    if (m_reader)
        m_writtenWhileReading.append(keys);
    if (m_snapshot && readCards(keys)) {
        ++m_version;
        Q_EMIT changed();
        if (m_snapshot->changedCount() > kMaxChangedCards && !m_reader)
            startReading(true);
    }
}

bool CardTextCopy::readCards(const QList<qint64>& keys) {
    std::map<qint64, std::optional<CardTextSnapshot::Texts>> cards;
    QStringList numbers;
    for (qint64 key : keys) {
        cards[key] = std::nullopt; // gone unless it is read below
        numbers.append(QString::number(key));
    }
    try {
        QSqlQuery query =
            m_connection.run(CardTextTable::selectStatement() +
                                 QStringLiteral(" where ID in (select value from json_each(:keys))"),
                             {{QStringLiteral("keys"), QString(u'[' + numbers.join(u',') + u']')}});
        while (query.next()) {
            CardTextSnapshot::Texts texts;
            for (int column = 1; column <= CardTextTable::columns().size(); ++column) {
                const QVariant value = query.value(column);
                texts.push_back(value.isNull() ? std::nullopt
                                               : std::optional(LikePattern::foldText(value.toString())));
            }
            cards[query.value(0).toLongLong()] = std::move(texts);
        }
    } catch (const DbError& error) {
        // A copy that may differ from the file is worse than none: the engine answers from now on.
        qWarning("The quick search copy is dropped: %s", error.what());
        publish(nullptr);
        return false;
    }
    m_snapshot = m_snapshot->withCards(cards);
    return true;
}

void CardTextCopy::publish(std::shared_ptr<const CardTextSnapshot> snapshot) {
    m_snapshot = std::move(snapshot);
    ++m_version;
    Q_EMIT changed();
}

} // namespace zanvoro
