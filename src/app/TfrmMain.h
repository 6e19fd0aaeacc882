#pragma once

#include <QMainWindow>

class QLabel;
class QTableView;

namespace zanvoro {

class DatasetModel;
class SqlDataset;
class TDM;

// The main window: the card list of the card database and the hub of every other window.
class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(TDM& dm, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // Makes the window visible: runs FormShow first (the login at the first showing). Returns false
    // when the user ended the program from the login dialog; the window then stays hidden.
    bool ShowWindow();

    SqlDataset* qryCardList = nullptr;
    QTableView* DBGrid1 = nullptr;
    QLabel* statusPath = nullptr;
    QLabel* statusClock = nullptr;
    bool FirstShow = true;

private:
    void FormCreate();
    bool FormShow();
    void tmr1Timer();

    TDM& m_dm;
    DatasetModel* m_cardModel = nullptr;
};

} // namespace zanvoro
