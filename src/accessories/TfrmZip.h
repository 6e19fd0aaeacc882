#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace zanvoro {

class DBEdit;
class SqlDataset;
class TDBGrid3D;
class TDM;

// The postal and area code lookup: the regions of table Zip, narrowed as the user types a value
// for the chosen column, with the current region's province, name, postal code and area code in
// large red text. The list can be edited in place.
class TfrmZip : public QDialog {
    Q_OBJECT
public:
    struct Key {
        QString item;   // as the column chooser shows it
        QString column; // the column of Zip it searches
    };
    // The column chooser's items, in order.
    static const QList<Key>& keys();

    explicit TfrmZip(TDM& dm, QWidget* parent = nullptr);
    ~TfrmZip() override;

private:
    // Lists the rows whose column holds the value anywhere ("%" and "_" act as wildcards).
    void RunSearch(const QString& column, const QString& value);
    void edtKeyChange(const QString& text);
    void buildWindow();
    void FormCreate();

    SqlDataset* qryZip = nullptr;
    QLabel* imgBanner = nullptr;
    QComboBox* cbbKey = nullptr;
    QLineEdit* edtKey = nullptr;
    QGroupBox* grpResult = nullptr;
    DBEdit* dbedtProvince = nullptr;
    DBEdit* dbedtRegion = nullptr;
    DBEdit* dbedtZip = nullptr;
    DBEdit* dbedtAreaCode = nullptr;
    QGroupBox* grpList = nullptr;
    TDBGrid3D* DBG3D1 = nullptr;
};

} // namespace zanvoro
