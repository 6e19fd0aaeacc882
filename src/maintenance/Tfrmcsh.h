#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace zanvoro {

class SqlDataset;
class TDM;

// The initialisation dialog: after one confirmation, empties the notes, the cards and the classes
// together; the password, the backup log and the postal codes stay. Modal; the caller reloads what
// it shows of the card data when it closes.
class Tfrmcsh : public QDialog {
    Q_OBJECT
public:
    // cardList is the main window's card list, closed before the tables are emptied.
    Tfrmcsh(TDM& dm, SqlDataset& cardList, QWidget* parent = nullptr);
    ~Tfrmcsh() override;

    void cshClick();
    void qxClick();

private:
    void buildWindow();

    // The controls carry their names as object names too.
    QLabel* Image1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* csh = nullptr;
    QPushButton* qx = nullptr;

    TDM& m_dm;
    SqlDataset& m_cardList;
};

} // namespace zanvoro
