// A stand-in for the Access helper that asks for memory without end, as the library does on some
// damaged files. It reserves address space in steps (touching none of it, so that a run without a
// limit costs no memory) up to four times the helper's limit; when it gets that far, it leaves the
// file "<file>.unbounded" beside the file it was given and sends nothing.
#include "JetReader.h"

#include <cstdio>
#include <sys/mman.h>

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    constexpr qint64 step = qint64(64) << 20;
    for (qint64 taken = 0; taken < 4 * zanvoro::JetReader::kHelperMemory; taken += step)
        if (::mmap(nullptr, step, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1,
                   0) == MAP_FAILED)
            return 3;
    if (std::FILE* marker = std::fopen((std::string(argv[2]) + ".unbounded").c_str(), "w"))
        std::fclose(marker);
    return 0;
}
