// Writes a small V1.0 card database for the end-to-end scenario of the upgrade:
//   write_v1_database <file>
// Cards 7 张三, 8 李四 and 9 王五; two notes of card 7.
#include "V1File.h"

#include <QCoreApplication>
#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_v1_database <file>\n");
        return 2;
    }
    zanvoro::test::V1File v1;
    v1.cards = {zanvoro::test::V1File::card(7, QStringLiteral("张三")),
                zanvoro::test::V1File::card(8, QStringLiteral("李四")),
                zanvoro::test::V1File::card(9, QStringLiteral("王五"))};
    v1.notes = {zanvoro::test::V1File::note(QDateTime(QDate(2003, 5, 6), QTime(9, 30)),
                                            QStringLiteral("第一次见面"), 7),
                zanvoro::test::V1File::note(QDateTime(QDate(2003, 5, 7), QTime(14, 0)),
                                            QStringLiteral("再电话联系"), 7)};
    try {
        v1.write(QString::fromLocal8Bit(argv[1]));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "write_v1_database: %s\n", error.what());
        return 1;
    }
    return 0;
}
