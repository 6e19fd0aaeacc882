#pragma once

#include "JetColumn.h"

#include <QList>
#include <QString>

namespace zanvoro::bench {

// Makes a card file of the previous version (an Access file with the tables Card and Note_Card, as
// that version laid them out) full of made-up cards and notes: Chinese and Latin names, companies,
// posts, numbers, addresses, mail and web addresses, "无" where a card has nothing, memos now and
// then; every note belongs to one of the cards. No value is null. The same options always give the
// same file.
class OldDatabaseGenerator {
public:
    struct Options {
        int cards = 100000;
        int notes = 100000;
        QString password = QStringLiteral("Alfzsd OqteGinnkh");
    };

    static QList<JetColumn> cardColumns();
    static QList<JetColumn> noteColumns();

    // Writes the file at path (replacing it). Throws AppError.
    static void write(const QString& path, const Options& options);
    // A file of that many cards and notes in /tmp, made when it is not there yet; returns its path.
    static QString ensure(const Options& options);
};

} // namespace zanvoro::bench
