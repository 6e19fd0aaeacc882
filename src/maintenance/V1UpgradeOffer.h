#pragma once

class QWidget;

namespace zanvoro {

class SqlDataset;
class TDM;

// The first-run check the login runs after a correct password: while Regchk of the first UserName
// row is true, the V1.0 data upgrade is offered. The flag is cleared when the user declines the
// offer, or by the import itself in the transaction that stores the cards; after a failed import
// it stays set, so the offer comes back at the next login.
class V1UpgradeOffer {
public:
    // Works through the login's query. An error reading or storing the flag is raised, and the
    // flag stays as it was.
    static void run(TDM& dm, SqlDataset& qryPwd, QWidget* parent);
};

} // namespace zanvoro
