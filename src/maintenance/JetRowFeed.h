#pragma once

#include "JetColumn.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QVariant>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <vector>

class QThread;

namespace zanvoro {

// Reads the rows of some tables of a Jet file on a thread of its own and hands them over in
// batches, so that the caller works on one batch while the next is read. The tables are read one
// after the other, in the order given. Destroying the feed stops the reading.
//
// The values are handed over as the stream checked them, with text already in UTF-8, so that the
// caller can give them to the engine as they are: no Qt value is made for a text, a number or a null.
class JetRowFeed {
public:
    // What is read of a table: its name and the places of the columns wanted, in the order wanted.
    struct Table {
        QString name;
        QList<int> columns;
    };

    // One value of a row: its column's type, whether it is null, and the value (see JetValue; a
    // text or the bytes of a binary value are in the batch, see Batch::bytes).
    struct Value {
        JetType type = JetType::Other;
        bool null = true;
        qint64 integer = 0;
        double real = 0;
        std::size_t offset = 0;
        std::size_t size = 0;
    };

    // Some rows of one table, each with the columns wanted of it.
    class Batch {
    public:
        int table() const { return m_table; } // index into the tables given
        qsizetype rows() const { return m_columns == 0 ? 0 : qsizetype(m_values.size() / m_columns); }
        const Value& value(qsizetype row, qsizetype column) const {
            return m_values[std::size_t(row * m_columns + column)];
        }
        // A Text or Memo value in UTF-8; the bytes of a Binary or Other value. They stay where they
        // are until the batch is given back to next().
        QByteArrayView bytes(const Value& value) const {
            return QByteArrayView(m_bytes.data() + value.offset, qsizetype(value.size));
        }
        // The value as JetReader::readRows gives it.
        QVariant toVariant(const Value& value) const;
        // A DateTime value as the card database stores it, "yyyy-MM-dd HH:mm:ss": the day and the
        // time of day the file holds, to the second, whatever the local clock did at that time.
        static QString storedDateTime(const Value& value);

    private:
        friend class JetRowFeed;
        void clear();

        int m_table = 0;
        qsizetype m_columns = 0;
        std::vector<Value> m_values;
        std::string m_bytes;
    };

    JetRowFeed(const QString& file, const QString& password, std::chrono::milliseconds timeLimit,
               const QList<Table>& tables);
    ~JetRowFeed();
    JetRowFeed(const JetRowFeed&) = delete;
    JetRowFeed& operator=(const JetRowFeed&) = delete;

    // Waits for the next batch, which replaces the one given; false when every table has been
    // read. Raises the reader's error (JetError) where it stopped.
    bool next(Batch& batch);

private:
    void read(const QString& file, const QString& password, std::chrono::milliseconds timeLimit,
              const QList<Table>& tables);
    void hand(Batch& batch);

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Batch> m_ready;
    std::vector<Batch> m_spent; // given back by the caller, their room used again
    bool m_done = false;
    bool m_stopped = false;
    std::exception_ptr m_error;
    QThread* m_thread = nullptr;
};

} // namespace zanvoro
