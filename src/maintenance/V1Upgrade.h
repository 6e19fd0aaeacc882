#pragma once

#include <QString>
#include <chrono>

namespace zanvoro {

class DbConnection;

// The import of a V1.0 card database (a Jet file): every row of its tables Card and Note_Card is
// added to NameCard and NoteCard, all in one transaction. Cards keep their numbers and go under
// the root class; notes keep the number of their card. The first-run flag that offers the import
// (Regchk of the first UserName row) is cleared in the same transaction. Nothing is shown and
// nothing is asked.
class V1Upgrade {
public:
    struct Result {
        int cards = 0;
        int notes = 0;
    };

    // The database password every V1.0 file carries.
    static QString password();

    // timeLimit bounds the reading of the V1.0 file (a damaged file can hang the reader). The
    // password is the V1.0 one unless another is given.
    explicit V1Upgrade(DbConnection& cards, std::chrono::milliseconds timeLimit = std::chrono::seconds(60),
                       QString filePassword = password());

    // Adds the V1.0 cards and notes of file, or, when anything fails, nothing at all. Raises
    // AppError (JetError, DbError, ConversionError) with the cause: no file, a file that is not a
    // V1.0 database or has another password, a missing table or field, a null in a field that is
    // carried over, a card number already in use, a damaged file.
    Result run(const QString& file);

private:
    DbConnection& m_cards;
    std::chrono::milliseconds m_timeLimit;
    QString m_password;
};

} // namespace zanvoro
