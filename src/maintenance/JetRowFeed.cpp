/*
 * A reading thread copies the wanted columns of each row into a batch, with text turned into UTF-8
 * in the batch's one byte buffer, and queues full batches under one mutex and condition variable,
 * waiting while 16 are queued. next() takes the oldest batch for the caller and keeps the caller's
 * previous batch for reuse. The destructor sets the stop flag, which makes a waiting hand() throw
 * Stopped and end the thread, then waits for the thread to finish.
 */
#include "JetRowFeed.h"

#include "JetReader.h"
#include "JetStream.h"
#include "ThreadHandOver.h"

#include <QDateTime>
#include <QThread>
#include <cstdio>

namespace zanvoro {
namespace {

// A batch is handed over when it has this many rows or this many bytes of text.
constexpr qsizetype kBatchRows = 1024;
constexpr std::size_t kBatchBytes = 1 << 20;
// At most this many batches wait unread; beyond that the reader blocks in hand(), which bounds
// memory.
constexpr std::size_t kBatchesAhead = 16;

// Ends the reading when the caller has gone.
struct Stopped {};

// Appends UTF-16LE text, which the stream has checked to be whole characters, as UTF-8.
void appendUtf8(std::string& out, QByteArrayView utf16) {
    const auto* in = reinterpret_cast<const uchar*>(utf16.data());
    const std::size_t units = std::size_t(utf16.size()) / 2;
    const std::size_t start = out.size();
    // Three bytes per unit is the most any unit needs: one to three for a single unit, four for a
    // surrogate pair of two units; the surplus is trimmed at the end.
    out.resize(start + units * 3);
    auto* to = reinterpret_cast<uchar*>(out.data() + start);
    for (std::size_t i = 0; i < units; ++i) {
        const char32_t u = char32_t(in[2 * i] | in[2 * i + 1] << 8);
        if (u < 0x80) {
            *to++ = uchar(u);
        } else if (u < 0x800) {
            *to++ = uchar(0xC0 | u >> 6);
            *to++ = uchar(0x80 | (u & 0x3F));
        } else if (u >= 0xD800 && u < 0xDC00) {
            // A high surrogate, always followed by its low one: four bytes for the two units.
            ++i;
            const char32_t low = char32_t(in[2 * i] | in[2 * i + 1] << 8);
            // For D83D DE00: c = 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written as F0 9F 98 80.
            const char32_t c = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
            *to++ = uchar(0xF0 | c >> 18);
            *to++ = uchar(0x80 | (c >> 12 & 0x3F));
            *to++ = uchar(0x80 | (c >> 6 & 0x3F));
            *to++ = uchar(0x80 | (c & 0x3F));
        } else {
            *to++ = uchar(0xE0 | u >> 12);
            *to++ = uchar(0x80 | (u >> 6 & 0x3F));
            *to++ = uchar(0x80 | (u & 0x3F));
        }
    }
    out.resize(std::size_t(reinterpret_cast<char*>(to) - out.data()));
}

} // namespace

QVariant JetRowFeed::Batch::toVariant(const Value& value) const {
    if (value.null)
        return {};
    switch (value.type) {
    case JetType::Boolean:
        return value.integer != 0;
    case JetType::Integer:
        return qlonglong(value.integer);
    case JetType::Real:
        return value.real;
    case JetType::DateTime:
        return *JetStream::dateTimeFromDays(value.real);
    case JetType::Text:
    case JetType::Memo: {
        const QByteArrayView utf8 = bytes(value);
        return QString::fromUtf8(utf8.data(), utf8.size());
    }
    case JetType::Binary:
    case JetType::Other:
        break;
    }
    // Binary and Other come out as a copy of their bytes, empty when none were stored.
    return bytes(value).toByteArray();
}

QString JetRowFeed::Batch::storedDateTime(const Value& value) {
    // The stream lets no date outside the years 100 to 9999 through.
    const auto when = JetStream::dayAndTime(value.real);
    const QDate day = when->first;
    const QTime time = when->second;
    // Four-digit years make the text exactly 19 characters, plus the terminating zero.
    char text[20];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", day.year(), day.month(), day.day(),
                  time.hour(), time.minute(), time.second());
    return QString::fromLatin1(text, 19);
}

void JetRowFeed::Batch::clear() {
    // vector::clear keeps its capacity, so a reused batch is filled without growing again from
    // nothing.
    m_values.clear();
    m_bytes.clear();
}

JetRowFeed::JetRowFeed(const QString& file, const QString& password, std::chrono::milliseconds timeLimit,
                       const QList<Table>& tables) {
    // file, password and tables are captured by copy, so the caller's arguments need not outlive
    // the constructor.
    m_thread = QThread::create([this, file, password, timeLimit, tables] {
        read(file, password, timeLimit, tables);
        ThreadHandOver::handOver(this);
    });
    m_thread->start();
}

JetRowFeed::~JetRowFeed() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopped = true;
    }
    // Wakes hand() if it is waiting on a full queue, so the thread sees m_stopped and ends.
    m_changed.notify_all();
    // The thread uses this object's members until it ends, so it must finish before they are
    // destroyed.
    m_thread->wait();
    ThreadHandOver::takeOver(this);
    delete m_thread;
}

void JetRowFeed::read(const QString& file, const QString& password, std::chrono::milliseconds timeLimit,
                      const QList<Table>& tables) {
    try {
        JetReader reader(file, password, timeLimit);
        for (qsizetype i = 0; i < tables.size(); ++i) {
            const QList<int>& columns = tables.at(i).columns;
            Batch batch;
            batch.m_table = static_cast<int>(i);
            batch.m_columns = columns.size();
            reader.readValues(tables.at(i).name, [&](const JetTable&, std::span<const JetValue> row) {
                for (const int column : columns) {
                    const JetValue& from = row[std::size_t(column)];
                    Value& to = batch.m_values.emplace_back();
                    to.type = from.type;
                    to.null = from.null;
                    to.integer = from.integer;
                    to.real = from.real;
                    // A null or empty value keeps offset and size 0, which bytes() turns into an
                    // empty view.
                    if (from.null || from.bytes.isEmpty())
                        continue;
                    to.offset = batch.m_bytes.size();
                    if (from.type == JetType::Text || from.type == JetType::Memo)
                        appendUtf8(batch.m_bytes, from.bytes);
                    else
                        batch.m_bytes.append(from.bytes.data(), std::size_t(from.bytes.size()));
                    to.size = batch.m_bytes.size() - to.offset;
                }
                // Checked after each whole row, so a batch can pass 1 MiB by up to one row's
                // bytes.
                if (batch.rows() == kBatchRows || batch.m_bytes.size() >= kBatchBytes)
                    hand(batch);
            });
            if (batch.rows() > 0)
                hand(batch);
        }
    } catch (const Stopped&) {
        return;
    } catch (...) {
        const std::lock_guard lock(m_mutex);
        // The error is kept for next(), which raises it only after the batches queued before it
        // have been taken.
        m_error = std::current_exception();
    }
    {
        const std::lock_guard lock(m_mutex);
        m_done = true;
    }
    m_changed.notify_all();
}

void JetRowFeed::hand(Batch& batch) {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_stopped || m_ready.size() < kBatchesAhead; });
    if (m_stopped)
        throw Stopped();
    // A spent batch keeps its room; without one, a new empty batch is started.
    Batch next;
    if (!m_spent.empty()) {
        next = std::move(m_spent.back());
        m_spent.pop_back();
    }
    next.m_table = batch.m_table;
    next.m_columns = batch.m_columns;
    m_ready.push_back(std::move(batch));
    lock.unlock();
    m_changed.notify_all();
    next.clear();
    batch = std::move(next);
}

bool JetRowFeed::next(Batch& batch) {
    std::unique_lock lock(m_mutex);
    // The batch handed over before goes back to the reading thread, to be filled again.
    if (batch.m_values.capacity() > 0)
        m_spent.push_back(std::move(batch));
    m_changed.wait(lock, [this] { return !m_ready.empty() || m_done; });
    if (!m_ready.empty()) {
        batch = std::move(m_ready.front());
        m_ready.pop_front();
        lock.unlock();
        m_changed.notify_all();
        return true;
    }
    batch = Batch();
    if (m_error)
        std::rethrow_exception(m_error);
    return false;
}

} // namespace zanvoro
