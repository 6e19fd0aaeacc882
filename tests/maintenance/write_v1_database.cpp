// Writes a V1.0 card database:
//   write_v1_database <file>        cards 7 张三, 8 李四 and 9 王五, two notes of card 7 (the
//                                   end-to-end scenario of the upgrade)
//   write_v1_database <file> <N>    cards 1 to N, one note each
#include "V1File.h"

#include <QCoreApplication>
#include <cstdio>
#include <exception>

using zanvoro::test::V1File;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: write_v1_database <file> [cards]\n");
        return 2;
    }
    V1File v1;
    if (argc == 3) {
        const int count = QByteArray(argv[2]).toInt();
        for (int id = 1; id <= count; ++id) {
            v1.cards.append(V1File::card(id, QStringLiteral("名片") + QString::number(id)));
            v1.notes.append(V1File::note(QDateTime(QDate(2003, 1, 1), QTime(9, 0)).addSecs(id * 61LL),
                                         QStringLiteral("记事 ") + QString::number(id), id));
        }
    } else {
        v1.cards = {V1File::card(7, QStringLiteral("张三")), V1File::card(8, QStringLiteral("李四")),
                    V1File::card(9, QStringLiteral("王五"))};
        v1.notes = {
            V1File::note(QDateTime(QDate(2003, 5, 6), QTime(9, 30)), QStringLiteral("第一次见面"), 7),
            V1File::note(QDateTime(QDate(2003, 5, 7), QTime(14, 0)), QStringLiteral("再电话联系"), 7)};
    }
    try {
        v1.write(QString::fromLocal8Bit(argv[1]));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "write_v1_database: %s\n", error.what());
        return 1;
    }
    return 0;
}
