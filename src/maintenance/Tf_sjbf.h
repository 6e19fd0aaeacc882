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

// The backup dialog: copies the card database to an archive the user names and logs the backup.
// It is shown without being modal; several may be open at once, each with its own path and bar.
class Tf_sjbf : public QDialog {
    Q_OBJECT
public:
    explicit Tf_sjbf(TDM& dm, QWidget* parent = nullptr);
    ~Tf_sjbf() override;

    void exClick();
    void bfClick();
    void qxClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildWindow();
    void FormShow();

    // The controls carry their names as object names too.
    QLabel* Image1 = nullptr;
    QLabel* lblBackDate = nullptr;
    QFrame* Panel1 = nullptr;
    QLineEdit* lj = nullptr;
    QPushButton* ex = nullptr;
    QLineEdit* sj = nullptr;
    QProgressBar* ProBar1 = nullptr;
    QPushButton* bf = nullptr;
    QPushButton* qx = nullptr;
    SqlDataset* qrySystem = nullptr;
    TDM& m_dm;
};

} // namespace zanvoro
