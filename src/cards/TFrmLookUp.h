#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace zanvoro {

class SqlDataset;

// The card query dialog: selects the cards of the main window's card list by the value of one
// field, as a substring or as the whole value. Each query replaces the list's statement, so the
// cards found show at once behind the dialog, which stays open for the next query.
class TFrmLookUp : public QDialog {
    Q_OBJECT
public:
    struct Field {
        QString item;   // as the field box shows it
        QString column; // the card column it selects
    };
    // The field box's items, in order.
    static const QList<Field>& fields();

    explicit TFrmLookUp(SqlDataset& cardList, QWidget* parent = nullptr);
    ~TFrmLookUp() override;

private:
    void buildWindow();
    void RzBtnOKClick();

    QLabel* lblHint = nullptr;
    QLabel* lblField = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QTabWidget* pgc1 = nullptr;
    QLabel* lblValue = nullptr;
    QLineEdit* Edit1 = nullptr;
    QCheckBox* chkFuzzy = nullptr;
    QLabel* imgQuery = nullptr;
    QPushButton* RzBtnOK = nullptr;
    QPushButton* RzBtnClose = nullptr;

    SqlDataset& m_cardList;
};

} // namespace zanvoro
