/*
 * Builds a Jet 4 file image in memory, page by page, and writes it to disk. build fills pages 0 to
 * 2 first: the header with the masked password, an unused page map and the catalog definition. It
 * then reserves a definition page for each table before writing that table's rows, so the page
 * number is known up front. writeTable turns each row into bytes with encodeRow. Rows go to data
 * pages and long memos to long-value pages through a TableSink, and the table's usage maps and
 * definition page follow. The catalog is written last because its rows list each table's
 * definition page.
 */
#include "JetFileWriter.h"

#include "AppError.h"
#include "JetHeader.h"

#include <QDateTime>
#include <QSaveFile>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace zanvoro::test {

namespace {

constexpr int pageSize = 4096;
constexpr int rowCountOffset = 12; // the row count of a data page; its row offsets follow
constexpr int maxRowsPerPage = 255;
// Limit on one encoded row; encodeRow throws when a row is longer.
constexpr int maxRowSize = 4000;
// In bytes of UTF-16, so 512 characters.
constexpr int inlineMemoLimit = 1024;
constexpr int lvalChunk = 4000;
constexpr int textBytes = 510;   // 255 characters of UTF-16
constexpr int usageMapSize = 64; // a table's usage map row
// Each map page starts with 4 bytes of header, so one map page covers (4096 - 4) * 8 = 32736 pages
// of the file.
constexpr int bitsPerMapPage = (pageSize - 4) * 8;
constexpr int definitionStart = 63; // the columns of a table definition start here
constexpr int columnEntrySize = 25;
// Its whole part, taken as a 32-bit number, is also the 4-byte mask XORed over the password bytes
// in headerPage.
constexpr double creationDate = 38718.4321; // 2006-01-01, 10:22

// Column types and flags as the file stores them.
enum : quint8 {
    BoolType = 0x01,
    IntType = 0x03,
    LongType = 0x04,
    DoubleType = 0x07,
    DateType = 0x08,
    BinaryType = 0x09,
    TextType = 0x0A,
    OleType = 0x0B,
    MemoType = 0x0C
};
enum : quint8 { FixedFlag = 0x01, NullableFlag = 0x02 };

AppError formatError(const QString& what) {
    return AppError(QStringLiteral("Jet fixture: ") + what);
}

// Writes over bytes already in the array, so the caller must have sized it; only the low 16 bits
// of v are kept.
void put16(QByteArray& b, int at, quint32 v) {
    qToLittleEndian(quint16(v), b.data() + at);
}
void put32(QByteArray& b, int at, quint32 v) {
    qToLittleEndian(v, b.data() + at);
}
void append16(QByteArray& b, quint32 v) {
    char c[2];
    qToLittleEndian(quint16(v), c);
    b.append(c, 2);
}
void append32(QByteArray& b, quint32 v) {
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}

// Encodes per UTF-16 unit, so a character outside the basic plane keeps both surrogate units and
// the result is always twice s.size() bytes.
QByteArray utf16(const QString& s) {
    QByteArray b(s.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < s.size(); ++i)
        qToLittleEndian(s[i].unicode(), b.data() + 2 * i);
    return b;
}

// Packs a page number and a row index: the row sits in the low 8 bits. For example, page 5, row 3
// gives 0x503. Row indices stay below 256 because a page holds at most 255 rows.
quint32 pageRow(int page, int row) {
    return quint32(page) << 8 | quint32(row);
}

// A column as the definition page describes it.
struct StoredColumn {
    QString name;
    quint8 type = 0;
    bool fixed = false;
    int size = 0; // fixed size, or the longest variable value
    // Position of the column in the table.
    int number = 0;
    // Byte offset of the value within the row's fixed area.
    int fixedOffset = 0;
    // Index among the table's variable-length columns, in column order.
    int varNumber = 0;
};

// Boolean gets size 0 because its value is kept in the row's null mask, not in the fixed area.
StoredColumn storedColumn(const JetColumn& c) {
    StoredColumn s;
    s.name = c.name;
    switch (c.type) {
    case JetType::Boolean:
        s = {c.name, BoolType, true, 0};
        break;
    case JetType::Integer:
        s = {c.name, LongType, true, 4};
        break;
    case JetType::Real:
        s = {c.name, DoubleType, true, 8};
        break;
    case JetType::DateTime:
        s = {c.name, DateType, true, 8};
        break;
    case JetType::Text:
        s = {c.name, TextType, false, textBytes};
        break;
    case JetType::Memo:
        s = {c.name, MemoType, false, 0};
        break;
    case JetType::Binary:
        s = {c.name, BinaryType, false, textBytes};
        break;
    case JetType::Other:
        throw formatError(QStringLiteral("column %1 has no type the writer knows").arg(c.name));
    }
    return s;
}

// Gives fixed columns consecutive offsets and variable columns consecutive numbers, in column
// order. For everyType: ID is at offset 0 and When at 4. Done takes no room, so both Done and
// Amount are at 12. Name is variable 0 and Notes variable 1.
QList<StoredColumn> layOut(const QList<StoredColumn>& in) {
    QList<StoredColumn> out = in;
    int fixedOffset = 0;
    int varNumber = 0;
    for (int i = 0; i < out.size(); ++i) {
        out[i].number = i;
        if (out[i].fixed) {
            out[i].fixedOffset = fixedOffset;
            fixedOffset += out[i].size;
        } else {
            out[i].varNumber = varNumber++;
        }
    }
    return out;
}

// Before 1899-12-30 the whole part goes negative and the time is still added as a positive
// fraction. For example, 1899-12-29 06:00 gives days = -1 and a fraction of 0.25, hence -1.25.
double daysOf(const QDateTime& when) {
    const qint64 days = QDate(1899, 12, 30).daysTo(when.date());
    const double fraction = double(when.time().msecsSinceStartOfDay()) / 86400000.0;
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

// The pages of the file being built.
class Pages {
public:
    int add(QByteArray page) {
        m_pages.push_back(std::move(page));
        return int(m_pages.size()) - 1;
    }
    // Adds an all-zero page to be filled in later, and returns its number.
    int reserve() { return add(QByteArray(pageSize, '\0')); }
    QByteArray& at(int n) { return m_pages[std::size_t(n)]; }
    int count() const { return int(m_pages.size()); }
    QByteArray join() const {
        QByteArray all;
        all.reserve(qsizetype(m_pages.size()) * pageSize);
        for (const QByteArray& p : m_pages)
            all += p;
        return all;
    }

private:
    std::vector<QByteArray> m_pages;
};

// A page of rows being filled from its end: a table's data page, or a long-value page.
class RowPage {
public:
    // A new page's free space is 4096 - 14 = 4082 bytes, before any offset slot is used.
    RowPage(Pages& pages, quint32 owner)
        : m_pages(pages)
        , m_number(pages.reserve()) {
        QByteArray& p = page();
        p[0] = 0x01;
        p[1] = 0x01;
        put32(p, 4, owner);
        put16(p, 2, m_end - rowCountOffset - 2);
    }
    bool fits(qsizetype size) const {
        // Room is needed for one more 2-byte offset slot plus the row. On an empty page that
        // allows rows up to 4096 - 16 = 4080 bytes.
        return m_rows < maxRowsPerPage && rowCountOffset + 2 + 2 * (m_rows + 1) + size <= m_end;
    }
    int add(const QByteArray& row) {
        QByteArray& p = page();
        m_end -= int(row.size());
        std::memcpy(p.data() + m_end, row.constData(), std::size_t(row.size()));
        // Slot i, at byte 14 + 2i, holds the start of row i within the page.
        put16(p, rowCountOffset + 2 + 2 * m_rows, quint32(m_end));
        ++m_rows;
        put16(p, rowCountOffset, quint32(m_rows));
        put16(p, 2, quint32(m_end - (rowCountOffset + 2 + 2 * m_rows)));
        return m_rows - 1;
    }
    int number() const { return m_number; }

private:
    QByteArray& page() { return m_pages.at(m_number); }
    Pages& m_pages;
    int m_number;
    int m_end = pageSize;
    int m_rows = 0;
};

// Where one table's rows and long values go.
class TableSink {
public:
    TableSink(Pages& pages, int definition)
        : m_pages(pages)
        , m_definition(definition) {}

    void addRow(const QByteArray& row) {
        if (!m_data || !m_data->fits(row.size())) {
            m_data.emplace(m_pages, quint32(m_definition));
            // Pages are only ever appended, so this list stays in rising page order, which
            // usageMap depends on.
            m_dataPages.push_back(m_data->number());
        }
        m_data->add(row);
    }
    // Stores a long value's piece; returns its page and row.
    quint32 addLong(const QByteArray& piece) {
        if (!m_long || !m_long->fits(piece.size()))
            m_long.emplace(m_pages, qFromLittleEndian<quint32>("LVAL"));
        const int row = m_long->add(piece);
        return pageRow(m_long->number(), row);
    }
    const std::vector<int>& dataPages() const { return m_dataPages; }

private:
    Pages& m_pages;
    int m_definition;
    std::optional<RowPage> m_data;
    std::optional<RowPage> m_long;
    std::vector<int> m_dataPages;
};

// The header of a memo: inline, on one long-value row, or on a chain of them.
QByteArray memoField(const QByteArray& text, bool inlineIt, TableSink& sink) {
    QByteArray field;
    const auto length = quint32(text.size());
    if (inlineIt) {
        append32(field, length | 0x80000000u);
        append32(field, 0);
        append32(field, 0);
        field += text;
    } else if (text.size() <= lvalChunk) {
        const quint32 at = sink.addLong(text);
        append32(field, length | 0x40000000u);
        append32(field, at);
        append32(field, 0);
    } else {
        // Each piece starts with where the next one is; so they are stored last first.
        quint32 next = 0;
        // For example, 200000 bytes makes 50 pieces. The last piece is stored first with a next of
        // 0, each earlier piece points to the one after it, and the header points to the first
        // piece.
        const qsizetype pieces = (text.size() + lvalChunk - 1) / lvalChunk;
        for (qsizetype i = pieces - 1; i >= 0; --i) {
            QByteArray piece;
            append32(piece, next);
            piece += text.mid(i * lvalChunk, lvalChunk);
            next = sink.addLong(piece);
        }
        append32(field, length);
        append32(field, next);
        append32(field, 0);
    }
    return field;
}

// The buffer has the column's size, so Boolean (size 0) and any type not handled stay empty or
// zero.
QByteArray fixedValue(const StoredColumn& c, const QVariant& v) {
    QByteArray b(c.size, '\0');
    switch (c.type) {
    case LongType: {
        bool ok = false;
        const qlonglong n = v.toLongLong(&ok);
        // A value that is not a number, or is out of 32-bit range such as INT32_MAX + 1, throws
        // rather than being truncated.
        if (!ok || n < INT32_MIN || n > INT32_MAX)
            throw formatError(QStringLiteral("%1 is not a 32-bit integer").arg(v.toString()));
        qToLittleEndian(qint32(n), b.data());
        break;
    }
    case IntType:
        // Only used by the catalog's Type column; the value is cut to 16 bits.
        qToLittleEndian(qint16(v.toInt()), b.data());
        break;
    case DoubleType:
    case DateType: {
        const double d = c.type == DateType ? daysOf(v.toDateTime()) : v.toDouble();
        std::memcpy(b.data(), &d, 8);
        break;
    }
    default:
        break;
    }
    return b;
}

// One row in the Jet 4 layout: column count, fixed values, variable values, then from the end
// backwards the null mask, the variable column count, their offsets and the end of their data.
QByteArray encodeRow(const QList<StoredColumn>& columns, const QVariantList& values, TableSink& sink) {
    if (values.size() != columns.size())
        throw formatError(
            QStringLiteral("a row of %1 values for %2 columns").arg(values.size()).arg(columns.size()));
    int fixedSize = 0;
    int varCount = 0;
    for (const StoredColumn& c : columns) {
        fixedSize += c.fixed ? c.size : 0;
        varCount += c.fixed ? 0 : 1;
    }
    QByteArray nullMask((columns.size() + 7) / 8, '\0');
    QByteArray fixed(fixedSize, '\0');
    std::vector<QByteArray> vars(static_cast<std::size_t>(varCount));
    std::vector<int> memoColumns;
    for (int i = 0; i < columns.size(); ++i) {
        const StoredColumn& c = columns[i];
        const QVariant& v = values[i];
        bool present = !v.isNull();
        if (c.type == BoolType) {
            if (!present)
                throw formatError(QStringLiteral("a null yes/no value"));
            present = v.toBool();
        } else if (present && c.fixed) {
            const QByteArray b = fixedValue(c, v);
            std::memcpy(fixed.data() + c.fixedOffset, b.constData(), std::size_t(b.size()));
        } else if (present) {
            QByteArray b = c.type == BinaryType ? v.toByteArray() : utf16(v.toString());
            if (c.size > 0 && b.size() > c.size)
                throw formatError(
                    QStringLiteral("a value of %1 bytes in column %2").arg(b.size()).arg(c.name));
            if (c.type == MemoType)
                memoColumns.push_back(i);
            vars[std::size_t(c.varNumber)] = std::move(b);
        }
        if (present)
            nullMask[i / 8] = char(nullMask[i / 8] | (1 << (i % 8)));
    }
    // Memos go inline while short and while the row stays small enough; the rest go to long-value rows.
    std::vector<bool> inlineMemo(static_cast<std::size_t>(columns.size()), false);
    // Starts from the row's frame: column count, fixed area, end-of-data word, the offsets,
    // variable count and mask. Each memo then adds its 12-byte header and, when inline, its text.
    qsizetype size = 2 + fixedSize + 2 + 2 * varCount + 2 + nullMask.size();
    for (int i : memoColumns) {
        const qsizetype text = vars[std::size_t(columns[i].varNumber)].size();
        inlineMemo[std::size_t(i)] = text <= inlineMemoLimit;
        size += 12 + (inlineMemo[std::size_t(i)] ? text : 0);
    }
    // Moves inline memos out in column order until the estimate fits in 4000 bytes.
    for (int i : memoColumns) {
        if (size <= maxRowSize)
            break;
        if (inlineMemo[std::size_t(i)]) {
            inlineMemo[std::size_t(i)] = false;
            size -= vars[std::size_t(columns[i].varNumber)].size();
        }
    }
    for (int i : memoColumns) {
        QByteArray& v = vars[std::size_t(columns[i].varNumber)];
        v = memoField(v, inlineMemo[std::size_t(i)], sink);
    }

    QByteArray row;
    append16(row, quint32(columns.size()));
    row += fixed;
    // Offsets count from the row's start and are stored after the data in reverse column order. An
    // everyType row is therefore: count, 20 fixed bytes, Name, Notes, end offset, Notes offset,
    // Name offset, variable count 2, and one mask byte.
    if (varCount > 0) {
        std::vector<int> offsets;
        for (const QByteArray& v : vars) {
            offsets.push_back(int(row.size()));
            row += v;
        }
        append16(row, quint32(row.size())); // the end of the variable data
        for (auto it = offsets.rbegin(); it != offsets.rend(); ++it)
            append16(row, quint32(*it));
        append16(row, quint32(varCount));
    }
    row += nullMask;
    // Catches rows that are still too long after the memos have been moved out.
    if (row.size() > maxRowSize)
        throw formatError(QStringLiteral("a row of %1 bytes").arg(row.size()));
    return row;
}

// The definition page of a table.
QByteArray definitionPage(const QList<StoredColumn>& columns, quint32 rows, bool system, quint32 usedMap,
                          quint32 freeMap) {
    QByteArray d(definitionStart, '\0');
    d[0] = 0x02;
    d[1] = 0x01;
    put32(d, 16, rows);
    d[40] = char(system ? 0x53 : 0x4e);
    int varCount = 0;
    for (const StoredColumn& c : columns)
        varCount += c.fixed ? 0 : 1;
    put16(d, 41, quint32(columns.size()));
    put16(d, 43, quint32(varCount));
    put16(d, 45, quint32(columns.size()));
    put32(d, 55, usedMap);
    put32(d, 59, freeMap);
    for (const StoredColumn& c : columns) {
        QByteArray e(columnEntrySize, '\0');
        e[0] = char(c.type);
        put16(e, 5, quint32(c.number));
        put16(e, 7, quint32(c.varNumber));
        put16(e, 9, quint32(c.number));
        if (c.type == TextType || c.type == MemoType)
            put16(e, 11, 0x0409); // general sort order
        e[15] = char((c.fixed ? FixedFlag : 0) | NullableFlag);
        put16(e, 21, quint32(c.fixedOffset));
        // The stored length: the fixed size, or the byte limit for text and binary, and 0 for memo
        // and OLE columns.
        put16(e, 23, quint32(c.fixed || c.type == TextType || c.type == BinaryType ? c.size : 0));
        d += e;
    }
    for (const StoredColumn& c : columns) {
        const QByteArray name = utf16(c.name);
        append16(d, quint32(name.size()));
        d += name;
    }
    append16(d, 0xffff);
    // Every column and name must fit on one page, so many columns or long names throw here.
    if (d.size() > pageSize)
        throw formatError(QStringLiteral("a table definition longer than a page"));
    put16(d, 2, quint32(pageSize - d.size() - 8));
    put32(d, 8, quint32(d.size() - 8));
    d.resize(pageSize, '\0');
    return d;
}

// A table's usage map: a bitmap of its data pages from the first one when they lie close together,
// else a list of map pages, each a bitmap of a fixed range of the file's pages.
QByteArray usageMap(const std::vector<int>& dataPages, Pages& pages) {
    QByteArray map(usageMapSize, '\0');
    if (dataPages.empty())
        return map;
    const int first = dataPages.front();
    const int span = dataPages.back() - first;
    // Relies on dataPages being in rising order, so the front is the lowest page and the back the
    // highest.
    if (span < (usageMapSize - 5) * 8) {
        put32(map, 1, quint32(first));
        for (int p : dataPages)
            map[5 + (p - first) / 8] = char(map[5 + (p - first) / 8] | (1 << ((p - first) % 8)));
        return map;
    }
    map[0] = 0x01;
    std::vector<int> mapPages;
    for (int p : dataPages) {
        const std::size_t slot = std::size_t(p / bitsPerMapPage);
        if ((slot + 1) * 4 + 1 > std::size_t(usageMapSize))
            throw formatError(QStringLiteral("a table larger than its usage map can list"));
        if (mapPages.size() <= slot)
            mapPages.resize(slot + 1, 0);
        if (mapPages[slot] == 0) {
            QByteArray bitmap(pageSize, '\0');
            bitmap[0] = 0x05;
            bitmap[1] = 0x01;
            mapPages[slot] = pages.add(bitmap);
            put32(map, int(1 + 4 * slot), quint32(mapPages[slot]));
        }
        QByteArray& bitmap = pages.at(mapPages[slot]);
        const int bit = p % bitsPerMapPage;
        bitmap[4 + bit / 8] = char(bitmap[4 + bit / 8] | (1 << (bit % 8)));
    }
    return map;
}

// Writes one table: its definition on the page given, a page for its two usage maps, its data and
// long-value pages.
void writeTable(Pages& pages, int definition, const QList<StoredColumn>& columns,
                const QList<QVariantList>& rows, bool system) {
    TableSink sink(pages, definition);
    for (const QVariantList& row : rows)
        sink.addRow(encodeRow(columns, row, sink));
    RowPage maps(pages, 0);
    const int used = maps.add(usageMap(sink.dataPages(), pages));
    const int free = maps.add(usageMap({}, pages));
    pages.at(definition) = definitionPage(columns, quint32(rows.size()), system, pageRow(maps.number(), used),
                                          pageRow(maps.number(), free));
}

// The first page: format, version, and the masked region with the database password.
QByteArray headerPage(const QString& password) {
    // Compares characters against half the byte room, since each UTF-16 unit takes two bytes.
    if (password.size() > JetHeader::passwordBytes / 2)
        throw formatError(QStringLiteral("a password longer than 20 characters"));
    QByteArray h(pageSize, '\0');
    h[1] = 0x01;
    // 16 bytes, so the literal's terminating zero is copied too.
    std::memcpy(h.data() + 4, "Standard Jet DB", 16);
    h[0x14] = 0x01;
    put16(h, 0x3c, 1252);
    put16(h, 0x6e, 0x0409);
    std::memcpy(h.data() + JetHeader::creationDateOffset, &creationDate, 8);
    char mask[4];
    qToLittleEndian(qint32(creationDate), mask);
    const QByteArray secret = utf16(password);
    for (int i = 0; i < JetHeader::passwordBytes; ++i) {
        const char c = i < secret.size() ? secret[i] : char(0);
        h[JetHeader::passwordOffset + i] = char(c ^ mask[i % 4]);
    }
    JetHeader::rc4(JetHeader::headerKey(), h.data() + JetHeader::maskedFrom, JetHeader::maskedLength);
    return h;
}

// The file's bytes, and each table's name with its definition page in the order the tables were
// added.
struct Built {
    QByteArray bytes;
    QList<QPair<QString, int>> definitions;
};

// Tables get their pages in the order they were added, each starting with its definition page. Any
// invalid value throws before anything is written.
Built build(const QString& password, const QList<JetTableRows>& tables) {
    Pages pages;
    pages.add(headerPage(password));
    pages.reserve(); // the file's own page map, which reading does not need
    // The catalog's definition is always page 2; its rows name every table and its definition page.
    const int catalogDefinition = pages.reserve();
    const QList<StoredColumn> catalog = layOut({{QStringLiteral("Id"), LongType, true, 4},
                                                {QStringLiteral("ParentId"), LongType, true, 4},
                                                {QStringLiteral("Name"), TextType, false, textBytes},
                                                {QStringLiteral("Type"), IntType, true, 2},
                                                {QStringLiteral("Flags"), LongType, true, 4},
                                                {QStringLiteral("LvProp"), OleType, false, 0}});
    Built built;
    QList<QVariantList> entries;
    for (const JetTableRows& t : tables) {
        QList<StoredColumn> stored;
        for (const JetColumn& c : t.columns)
            stored.append(storedColumn(c));
        // A table must have between 1 and 255 columns.
        if (stored.isEmpty() || stored.size() > 255)
            throw formatError(QStringLiteral("table %1 has %2 columns").arg(t.name).arg(stored.size()));
        const int definition = pages.reserve();
        writeTable(pages, definition, layOut(stored), t.rows, false);
        built.definitions.append({t.name, definition});
        // The catalog row's Id is the table's definition page and Name is its name; the other
        // values are constants.
        entries.append({definition, 0x0F000001, t.name, 1, 0, QVariant()});
    }
    // Marked as a system table, and written after every user table, so its data pages come last.
    writeTable(pages, catalogDefinition, catalog, entries, true);
    built.bytes = pages.join();
    return built;
}

} // namespace

JetFileWriter::JetFileWriter(QString password)
    : m_password(std::move(password)) {}

void JetFileWriter::addTable(const QString& name, const QList<JetColumn>& columns,
                             const QList<QVariantList>& rows) {
    m_tables.append({name, columns, rows});
}

// Rebuilds the whole file on each call, so errors in the added tables surface here.
QByteArray JetFileWriter::bytes() const {
    return build(m_password, m_tables).bytes;
}

// Also rebuilds the file. It returns the first table with that name, or -1 when none matches.
int JetFileWriter::definitionPage(const QString& table) const {
    for (const auto& [name, page] : build(m_password, m_tables).definitions)
        if (name == table)
            return page;
    return -1;
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed open, a
// short write or a failed commit leaves any existing file in place and throws. Build errors are
// thrown before the file is opened.
void JetFileWriter::write(const QString& path) const {
    const QByteArray all = bytes();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(all) != all.size() || !file.commit())
        throw AppError(QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString()));
}

} // namespace zanvoro::test
