#include "V1UpgradeOffer.h"

#include "SqlDataset.h"
#include "TfrmSjsj.h"

namespace zanvoro {

void V1UpgradeOffer::run(TDM& dm, SqlDataset& qryPwd, QWidget* parent) {
    qryPwd.close();
    qryPwd.setSql(QStringLiteral("select * from UserName"));
    qryPwd.open();
    SqlField flag = qryPwd.fieldByName(QStringLiteral("Regchk"));
    // A flag with no value is not set: it must not keep every login waiting on an error.
    if (!flag.isNull() && flag.asBoolean()) {
        TfrmSjsj dialog(dm, parent);
        dialog.exec();
        // An import clears the flag itself, together with the cards it stores.
        if (dialog.outcome() == TfrmSjsj::Outcome::Cancelled) {
            qryPwd.edit();
            flag.setValue(false);
            qryPwd.post();
        }
    }
    qryPwd.close();
}

} // namespace zanvoro
