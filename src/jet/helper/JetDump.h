#pragma once

#include <string>

struct _MdbHandle;

namespace zanvoro {

class WireWriter;

// Reads a Jet file with the mdbtools library and writes what it finds as frames: the user tables with
// their columns, or every row of one table. Text is read through the library with the file's own
// UTF-16 (so characters outside the basic plane survive); the other values are taken from the row's
// own bytes, so a null is told from an empty text by the row's null bits and a date is the file's own
// number, whatever its year.
class JetDump {
public:
    explicit JetDump(WireWriter& out);
    ~JetDump();
    JetDump(const JetDump&) = delete;
    JetDump& operator=(const JetDump&) = delete;

    // Each returns an empty string when done, else what went wrong.
    std::string open(const char* path);
    std::string listTables();
    std::string dumpRows(const char* tableName);

private:
    WireWriter& m_out;
    void* m_mdb = nullptr;
};

} // namespace zanvoro
