#pragma once

namespace zanvoro {

class DbConnection;

// Empties the notes, the cards and the classes of the card database together, with what was kept
// about those cards (the groups marked as not duplicates); the password, the backup log and the
// postal codes stay.
class Initialisation {
public:
    // All three tables are emptied in one transaction, or, when one statement fails, none of them.
    // Raises DbError with the engine's text.
    static void run(DbConnection& database);
};

} // namespace zanvoro
