// Writes a card database as the Windows program made it (a Jet 4 file with its password), for the
// end-to-end scenarios and for trying the conversion by hand:
//   write_v20_database FILE          the sample: three cards, notes, classes, password "旧密码"
//   write_v20_database FILE CARDS    CARDS cards filed under three classes, one note each, password "secret"
#include "AppError.h"
#include "V20JetFile.h"

#include <QCoreApplication>
#include <cstdio>

using namespace zanvoro;

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr, "usage: write_v20_database FILE [CARDS]\n");
        return 2;
    }
    try {
        test::V20JetFile::write(args[1], args.size() == 3 ? test::V20JetFile::generated(args[2].toInt())
                                                          : test::V20JetFile::sample());
    } catch (const AppError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
