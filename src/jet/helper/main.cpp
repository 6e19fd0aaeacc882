// zanvoro-jet: reads a Jet (Access) file for the program, in a process of its own so that a damaged
// file can only take this helper down.
//
//   zanvoro-jet tables FILE         the user tables and their columns
//   zanvoro-jet rows FILE TABLE     every row of TABLE (its name compared without regard to ASCII case)
//
// The answer is a binary stream on standard output (see JetProtocol.h); exit status 0 when it is whole.
#include "JetDump.h"
#include "JetProtocol.h"
#include "WireWriter.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
// Built with the address sanitizer (the test suite's second run): the sanitizer marks every block
// of the heap as it is handed out and given back, which for the library's 16 MB buffer per text
// value costs milliseconds a value, so reading a few thousand values would take minutes. The heap
// is left unmarked here; the sanitizer still checks the stack and globals, and the undefined-
// behaviour checks stay whole.
extern "C" const char* __asan_default_options() {
    return "poison_heap=0";
}
#endif

int main(int argc, char** argv) {
    using namespace zanvoro;
    std::signal(SIGPIPE, SIG_IGN);
    // The library allocates a bind-sized buffer (16 MB) for every text value it reads and frees it
    // again; keeping that memory in the heap, neither mapped afresh nor handed back each time, makes
    // reading many rows fast.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    const bool tables = argc == 3 && std::strcmp(argv[1], "tables") == 0;
    const bool rows = argc == 4 && std::strcmp(argv[1], "rows") == 0;
    if (!tables && !rows) {
        std::fputs("usage: zanvoro-jet tables FILE | zanvoro-jet rows FILE TABLE\n", stderr);
        return 64;
    }
    WireWriter out;
    std::string failure;
    {
        JetDump dump(out);
        failure = dump.open(argv[2]);
        if (failure.empty())
            failure = tables ? dump.listTables() : dump.dumpRows(argv[3]);
    }
    if (!failure.empty()) {
        out.begin(jetwire::FailureTag);
        out.utf8AsText(failure);
        out.end();
        out.flush();
        return 2;
    }
    out.flush();
    return 0;
}
