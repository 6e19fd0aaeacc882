#pragma once

class QSqlDatabase;
struct sqlite3;

namespace zanvoro {

// The engine's own handle of a connection the toolkit's driver opened, for what the driver does not
// offer (stepping rows without a Qt value each, the trace, the progress handler). Raises DbError
// when the driver is not the engine's.
sqlite3* engineHandle(const QSqlDatabase& db);

} // namespace zanvoro
