#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace zanvoro {

// The UID a card carries in its vCard: a name-based UUID (version 5), in a namespace of the
// program's own, of the card database's identity and the card's number. A card keeps its number
// for life, so every export of it carries the same UID, and an import that finds that UID knows
// the card; the identity keeps card 7 of one database apart from card 7 of another.
class CardUid {
public:
    // "urn:uuid:..." in lower case.
    static QString of(const QString& databaseIdentity, int cardId);
    // The same as UTF-8, for the identity given as UTF-8.
    static QByteArray utf8Of(QByteArrayView databaseIdentity, qint64 cardId);
    // A UID as written by any program, made comparable: "urn:uuid:" left out, lower case, blanks
    // trimmed.
    static QString normalised(const QString& uid);
};

} // namespace zanvoro
