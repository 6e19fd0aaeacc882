/*
 * Finds or builds a generated card database in the system temporary directory, one file per card
 * count. ensure() reuses the cached file only when holds() can open it and count exactly the
 * wanted number of NameCard rows; otherwise it generates a new one and moves it into place.
 */
#include "BenchDatabase.h"

#include "AppError.h"
#include "CardGenerator.h"
#include "DbConnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <cstdio>

namespace zanvoro::bench {

QString BenchDatabase::cachePath(int cards) {
    // 1000000 cards gives zanvoro-bench-1m.mdb; any other count, such as 5000, gives
    // zanvoro-bench-5000.mdb.
    if (cards == 1000000)
        return QDir::temp().filePath(QStringLiteral("zanvoro-bench-1m.mdb"));
    return QDir::temp().filePath(QStringLiteral("zanvoro-bench-%1.mdb").arg(cards));
}

QString BenchDatabase::chosen(const BenchArguments& arguments) {
    return arguments.path.isEmpty() ? ensure(arguments.cards) : arguments.path;
}

bool BenchDatabase::holds(const QString& path, int cards) {
    if (!QFileInfo::exists(path))
        return false;
    // An AppError while opening, or a failed count query, both mean "does not hold", so a damaged
    // or foreign file is regenerated instead of ending the run.
    try {
        DbConnection connection(path);
        QSqlQuery query(connection.database());
        return query.exec(QStringLiteral("select count(*) from NameCard")) && query.next() &&
               query.value(0).toInt() == cards;
    } catch (const AppError&) {
        return false;
    }
}

QString BenchDatabase::ensure(int cards) {
    const QString path = cachePath(cards);
    if (holds(path, cards))
        return path;
    std::printf("Generating %d cards into %s (once; later runs reuse it) ...\n", cards, qUtf8Printable(path));
    std::fflush(stdout);
    // Generating into a scratch directory keeps an interrupted run from leaving a half-filled file
    // at the cache path; QTemporaryDir deletes the directory when it goes out of scope.
    QTemporaryDir scratch(QDir::temp().filePath(QStringLiteral("zanvoro-bench-XXXXXX")));
    if (!scratch.isValid())
        throw AppError(QStringLiteral("Cannot make a temporary directory: ") + scratch.errorString());
    const QString fresh = scratch.filePath(QStringLiteral("cards.mdb"));
    CardGenerator::Options options;
    options.cards = cards;
    CardGenerator(options).createDatabase(fresh);
    // The old file is removed first because QFile::rename does not overwrite an existing target.
    QFile::remove(path);
    if (!QFile::rename(fresh, path))
        throw AppError(QStringLiteral("Cannot move the generated database to ") + path);
    return path;
}

} // namespace zanvoro::bench
