#include "TfrmZip.h"

#include "ErrorDisplay.h"
#include "SqlDataset.h"
#include "TDM.h"

#include <QComboBox>
#include <QLineEdit>

namespace zanvoro {

const QList<TfrmZip::Key>& TfrmZip::keys() {
    static const QList<Key> list = {
        {QStringLiteral("地区名称"), QStringLiteral("地区名称")},
        {QStringLiteral("所属"), QStringLiteral("所属")},
        {QStringLiteral("邮政编码"), QStringLiteral("邮政编码")},
        {QStringLiteral("电话号码"), QStringLiteral("电话区号")},
    };
    return list;
}

TfrmZip::TfrmZip(TDM& dm, QWidget* parent)
    : QDialog(parent)
    , qryZip(new SqlDataset(dm.conn, this)) {
    qryZip->setObjectName(QStringLiteral("qryZip"));
    buildWindow();
    FormCreate();
    connect(edtKey, &QLineEdit::textChanged, this, &TfrmZip::edtKeyChange);
}

TfrmZip::~TfrmZip() = default;

void TfrmZip::FormCreate() {
    ErrorDisplay::guard([this] {
        qryZip->setSql(QStringLiteral("select * from Zip"));
        qryZip->open();
    });
}

void TfrmZip::edtKeyChange(const QString& text) {
    // Picking another column alone does not search; the choice counts from the next change.
    const int index = cbbKey->currentIndex();
    if (index >= 0 && index < keys().size())
        RunSearch(keys().at(index).column, text);
}

void TfrmZip::RunSearch(const QString& column, const QString& value) {
    ErrorDisplay::guard([this, &column, &value] {
        // A row being edited in the list is stored before the list is replaced, as leaving it would.
        if (qryZip->isActive())
            qryZip->checkBrowseMode();
        // The value is bound, so a quote is searched for as it is; "%" and "_" stay wildcards.
        qryZip->setSql(QStringLiteral("select * from Zip where ") + column + QStringLiteral(" Like :Value"));
        qryZip->setParam(QStringLiteral("Value"), QString(QLatin1Char('%') + value + QLatin1Char('%')));
        qryZip->open();
    });
}

} // namespace zanvoro
