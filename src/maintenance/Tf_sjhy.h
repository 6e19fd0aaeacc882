#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace zanvoro {

class SqlDataset;
class TDM;

// The restore dialog: makes a backup archive the live card database again. Modal; the caller
// reloads what it shows of the card data when it closes, whatever happened in it.
class Tf_sjhy : public QDialog {
    Q_OBJECT
public:
    explicit Tf_sjhy(TDM& dm, QWidget* parent = nullptr);
    ~Tf_sjhy() override;

    void exClick();
    void hyClick();
    void qxClick();

private:
    void buildWindow();
    void FormCreate();

    // The controls carry their names as object names too.
    QLabel* Image1 = nullptr;
    QLabel* lblBackDate = nullptr;
    QFrame* Panel1 = nullptr;
    QLabel* lblBackDir = nullptr;
    QLineEdit* edtDir = nullptr;
    QLineEdit* lj = nullptr;
    QPushButton* ex = nullptr;
    QProgressBar* ProBar1 = nullptr;
    QPushButton* hy = nullptr;
    QPushButton* qx = nullptr;
    SqlDataset* qrySystem = nullptr;

    TDM& m_dm;
};

} // namespace zanvoro
