#include "JetDump.h"

#include "JetProtocol.h"
#include "WireWriter.h"

// The library's header needs glib's declarations first.
#include <glib.h>

#include <mdbtools.h>

#include <cstring>
#include <memory>
#include <vector>

namespace zanvoro {

namespace {

// Every bound text value gets a buffer this large, so a long memo is never cut short; a memo whose
// stored length could not fit is refused instead of being cut.
constexpr std::size_t bindSize = 16u * 1024 * 1024;
constexpr int offsetMask = 0x1fff;

MdbHandle* handle(void* mdb) {
    return static_cast<MdbHandle*>(mdb);
}

struct TableDeleter {
    void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};
using TablePtr = std::unique_ptr<MdbTableDef, TableDeleter>;

// The column types of the file, by the numbers the format gives them.
jetwire::Type wireType(int columnType) {
    switch (columnType) {
    case MDB_BOOL:
        return jetwire::Boolean;
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
        return jetwire::Integer;
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
        return jetwire::Real;
    case MDB_DATETIME:
        return jetwire::DateTime;
    case MDB_TEXT:
        return jetwire::Text;
    case MDB_MEMO:
        return jetwire::Memo;
    case MDB_BINARY:
        return jetwire::Binary;
    default:
        return jetwire::Other;
    }
}

MdbColumn* column(MdbTableDef* table, unsigned i) {
    return static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
}

std::uint32_t readU32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

template <typename T> T readLe(const void* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Whether the columns read make a definition at all: the library takes whatever bytes it finds, so a
// damaged definition shows as columns without names, repeated names or numbers, or fixed values that lie
// outside any row.
bool plausible(MdbTableDef* table) {
    unsigned variable = 0;
    for (unsigned i = 0; i < table->num_cols; ++i) {
        const MdbColumn* col = column(table, i);
        if (col->name[0] == '\0' || (i > 0 && col->col_num <= column(table, i - 1)->col_num))
            return false;
        if (col->is_fixed &&
            (col->fixed_offset < 0 || col->col_size < 0 || col->fixed_offset + col->col_size > 4096))
            return false;
        variable += col->is_fixed ? 0 : 1;
        for (unsigned j = 0; j < i; ++j)
            if (g_ascii_strcasecmp(col->name, column(table, j)->name) == 0)
                return false;
    }
    return variable == table->num_var_cols;
}

// A table and its columns as read; null when the definition cannot be read.
TablePtr readTable(MdbCatalogEntry* entry) {
    TablePtr table(mdb_read_table(entry));
    if (!table || table->num_cols == 0 || table->num_cols > MDB_MAX_COLS)
        return nullptr;
    if (!mdb_read_columns(table.get()) || !table->columns || table->columns->len != table->num_cols)
        return nullptr;
    if (!plausible(table.get()))
        return nullptr;
    return table;
}

void writeTableFrame(WireWriter& out, MdbTableDef* table) {
    out.begin(jetwire::TableTag);
    out.utf8AsText(table->name);
    out.u16(static_cast<std::uint16_t>(table->num_cols));
    for (unsigned i = 0; i < table->num_cols; ++i) {
        MdbColumn* col = column(table, i);
        out.utf8AsText(col->name);
        out.u8(wireType(col->col_type));
    }
    out.end();
}

MdbCatalogEntry* findUserTable(MdbHandle* mdb, const char* name) {
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (mdb_is_user_table(entry) && g_ascii_strcasecmp(entry->object_name, name) == 0)
            return entry;
    }
    return nullptr;
}

// The wire type of every column, and a buffer bound to each text and memo column, which the library
// fills as it fetches a row.
struct BoundColumns {
    explicit BoundColumns(MdbTableDef* table)
        : text(table->num_cols)
        , types(table->num_cols) {
        for (unsigned i = 0; i < table->num_cols; ++i) {
            types[i] = wireType(column(table, i)->col_type);
            if (types[i] == jetwire::Text || types[i] == jetwire::Memo) {
                // Left untouched beyond what the library writes, so the large buffers cost no memory.
                text[i].reset(new char[bindSize]);
                text[i][0] = '\0';
                mdb_bind_column(table, int(i + 1), text[i].get(), nullptr);
            }
        }
    }

    std::vector<std::unique_ptr<char[]>> text;
    std::vector<jetwire::Type> types;
};

// The row just fetched, cracked again for its null bits and its values' own bytes.
std::string crackFetchedRow(MdbHandle* mdb, MdbTableDef* table, std::vector<MdbField>& fields) {
    int start = 0;
    size_t size = 0;
    if (table->cur_row == 0 || mdb_find_row(mdb, int(table->cur_row - 1), &start, &size) != 0)
        return "a row cannot be found again";
    start &= offsetMask;
    if (size == 0 || std::size_t(start) + size > std::size_t(mdb->fmt->pg_size))
        return "a row lies outside its page";
    const int cracked = mdb_crack_row(table, start, size, fields.data());
    if (cracked < int(table->num_cols))
        return "a row cannot be taken apart";
    return {};
}

std::string writeInteger(WireWriter& out, int columnType, const unsigned char* value, int siz) {
    if (columnType == MDB_BYTE && siz == 1)
        out.u64(value[0]);
    else if (columnType == MDB_INT && siz == 2)
        out.u64(std::uint64_t(std::int64_t(readLe<std::int16_t>(value))));
    else if (columnType == MDB_LONGINT && siz == 4)
        out.u64(std::uint64_t(std::int64_t(readLe<std::int32_t>(value))));
    else
        return "an integer of a size it cannot have";
    return {};
}

std::string writeReal(WireWriter& out, int columnType, const unsigned char* value, int siz) {
    if (columnType == MDB_MONEY && siz == 8)
        out.f64(double(readLe<std::int64_t>(value)) / 10000.0);
    else if (columnType == MDB_FLOAT && siz == 4)
        out.f64(double(readLe<float>(value)));
    else if (columnType == MDB_DOUBLE && siz == 8)
        out.f64(readLe<double>(value));
    else
        return "a number of a size it cannot have";
    return {};
}

// A value that is not null, after its presence byte.
std::string writeValue(WireWriter& out, int columnType, jetwire::Type type, const MdbField& field,
                       const char* boundText) {
    const auto* value = static_cast<const unsigned char*>(field.value);
    const int siz = field.siz;
    switch (type) {
    case jetwire::Integer:
        return writeInteger(out, columnType, value, siz);
    case jetwire::Real:
        return writeReal(out, columnType, value, siz);
    case jetwire::DateTime:
        if (siz != 8)
            return "a date of a size it cannot have";
        out.f64(readLe<double>(value));
        return {};
    case jetwire::Memo:
        // The stored length (low 30 bits of the memo's header) bounds the text: at most two bytes of
        // UTF-8 per stored byte, so a memo that might not fit is refused, not cut.
        if (siz >= MDB_MEMO_OVERHEAD && (readU32(value) & 0x3fffffffu) * 2ull + 16 > bindSize)
            return "a memo longer than this reader takes";
        [[fallthrough]];
    case jetwire::Text: {
        const std::size_t length = ::strnlen(boundText, bindSize);
        if (length >= bindSize - 1)
            return "a text longer than this reader takes";
        out.utf8AsText(std::string_view(boundText, length));
        return {};
    }
    default:
        if (siz < 0)
            return "a value of a negative size";
        out.bytes(value, std::size_t(siz));
        return {};
    }
}

std::string writeRow(WireWriter& out, MdbTableDef* table, const BoundColumns& bound,
                     const std::vector<MdbField>& fields) {
    out.begin(jetwire::RowTag);
    for (unsigned i = 0; i < table->num_cols; ++i) {
        const MdbField& field = fields[i];
        if (bound.types[i] == jetwire::Boolean) {
            // A yes/no value is its null bit.
            out.u8(1);
            out.u8(field.is_null ? 0 : 1);
            continue;
        }
        out.u8(field.is_null ? 0 : 1);
        if (field.is_null)
            continue;
        std::string failure =
            writeValue(out, column(table, i)->col_type, bound.types[i], field, bound.text[i].get());
        if (!failure.empty())
            return failure;
    }
    if (!out.end())
        return "a row too long for the stream";
    return {};
}

} // namespace

JetDump::JetDump(WireWriter& out)
    : m_out(out) {}

JetDump::~JetDump() {
    if (m_mdb)
        mdb_close(handle(m_mdb));
}

std::string JetDump::open(const char* path) {
    MdbHandle* mdb = mdb_open(path, MDB_NOFLAGS);
    if (!mdb)
        return "the file cannot be opened as a Jet file";
    m_mdb = mdb;
    // The library reads Jet 4 text as UCS-2, which drops characters outside the basic plane; the
    // file's text is UTF-16.
    if (IS_JET4(mdb)) {
        iconv_t utf16 = iconv_open("UTF-8", "UTF-16LE");
        if (utf16 == reinterpret_cast<iconv_t>(-1))
            return "no UTF-16 conversion on this system";
        if (mdb->iconv_in != reinterpret_cast<iconv_t>(-1))
            iconv_close(mdb->iconv_in);
        mdb->iconv_in = utf16;
    }
    mdb_set_bind_size(mdb, bindSize);
    if (!mdb_read_catalog(mdb, MDB_TABLE))
        return "the file's catalog cannot be read";
    return {};
}

std::string JetDump::listTables() {
    MdbHandle* mdb = handle(m_mdb);
    std::uint64_t count = 0;
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (!mdb_is_user_table(entry))
            continue;
        TablePtr table = readTable(entry);
        if (!table)
            return std::string("the definition of table ") + entry->object_name + " cannot be read";
        writeTableFrame(m_out, table.get());
        ++count;
    }
    m_out.begin(jetwire::EndTag);
    m_out.u64(count);
    m_out.end();
    return {};
}

std::string JetDump::dumpRows(const char* tableName) {
    MdbHandle* mdb = handle(m_mdb);
    MdbCatalogEntry* found = findUserTable(mdb, tableName);
    if (!found)
        return std::string("no table ") + tableName;
    TablePtr table = readTable(found);
    if (!table)
        return std::string("the definition of table ") + tableName + " cannot be read";
    writeTableFrame(m_out, table.get());

    const BoundColumns bound(table.get());
    std::vector<MdbField> fields(MDB_MAX_COLS);
    std::uint64_t rows = 0;
    mdb_rewind_table(table.get());
    while (mdb_fetch_row(table.get())) {
        if (std::string failure = crackFetchedRow(mdb, table.get(), fields); !failure.empty())
            return failure;
        if (std::string failure = writeRow(m_out, table.get(), bound, fields); !failure.empty())
            return failure;
        ++rows;
    }
    m_out.begin(jetwire::EndTag);
    m_out.u64(rows);
    m_out.end();
    return {};
}

} // namespace zanvoro
