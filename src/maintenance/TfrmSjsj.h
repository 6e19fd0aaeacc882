#pragma once

#include <QDialog>
#include <chrono>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zanvoro {

class TDM;

// The data upgrade dialog: imports the cards and notes of a V1.0 database file, offered once by
// the first-run check at login. Modal; it closes after "升级" whatever the outcome.
class TfrmSjsj : public QDialog {
    Q_OBJECT
public:
    enum class Outcome { Cancelled, Imported, Failed };

    explicit TfrmSjsj(TDM& dm, QWidget* parent = nullptr);
    ~TfrmSjsj() override;

    // Cancelled until "升级" has run.
    Outcome outcome() const { return m_outcome; }
    // How long the reading of the V1.0 file may take before it counts as failed.
    void setTimeLimit(std::chrono::milliseconds timeLimit) { m_timeLimit = timeLimit; }

    void exClick();
    void hyClick();
    void qxClick();

private:
    void buildWindow();

    // The controls carry their names as object names too.
    QFrame* Panel1 = nullptr;
    QLabel* lblBackDir = nullptr;
    QLineEdit* lj = nullptr;
    QPushButton* ex = nullptr;
    QPushButton* hy = nullptr;
    QPushButton* qx = nullptr;

    TDM& m_dm;
    Outcome m_outcome = Outcome::Cancelled;
    std::chrono::milliseconds m_timeLimit = std::chrono::seconds(60);
};

} // namespace zanvoro
