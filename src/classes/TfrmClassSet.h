#pragma once

#include <QDialog>
#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace zanvoro {

class TDM;
class TTreeUtils;

// Maintains the class tree: adds a class under the selected one and deletes a class with every
// class below it. The table work is the binding's; the dialog adds the checks and the messages.
// "关闭" accepts, the close box rejects; either way the caller should refill its own class trees
// and reload its card list.
class TfrmClassSet : public QDialog {
    Q_OBJECT
public:
    explicit TfrmClassSet(TDM& dm, QWidget* parent = nullptr);
    ~TfrmClassSet() override;

    std::unique_ptr<TTreeUtils> ClassTree;

    void RzBtnAddClick();
    void RzBtnDelClick();

private:
    void buildWindow();
    void FormCreate();
    void FormClose();

    // The controls carry their names as object names too.
    QFrame* pnl1 = nullptr;
    QTreeWidget* tv1 = nullptr;
    QLabel* lblName = nullptr;
    QLineEdit* edtName = nullptr;
    QPushButton* RzBtnAdd = nullptr;
    QPushButton* RzBtnDel = nullptr;
    QLabel* lblSteps = nullptr;
    QPushButton* RzBtnClose = nullptr;
    QPushButton* RzBtnHelp = nullptr;

    TDM& m_dm;
};

} // namespace zanvoro
