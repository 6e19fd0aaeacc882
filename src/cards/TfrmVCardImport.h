#pragma once

#include "VCardImport.h"

#include <QDialog>
#include <QStringList>
#include <memory>

class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;
class QTableWidget;

namespace zanvoro {

class PlannedCardsModel;

// The preview of a vCard import: the files are read when the window opens and nothing is stored
// until 导入. It lists the cards found, the ones that are cards of the database already (and why),
// and every problem with its file and line; the user chooses whether those matches are skipped or
// updated. A file that is no vCard file, or cannot be read, refuses the whole import. 导入 stores
// everything in one transaction, or nothing.
class TfrmVCardImport : public QDialog {
    Q_OBJECT
public:
    TfrmVCardImport(DbConnection& connection, const QStringList& files, QWidget* parent = nullptr);
    ~TfrmVCardImport() override;

private:
    void buildWindow();
    void showPlan();
    void importClick();

    QLabel* lblSummary = nullptr;
    QLabel* lblRefused = nullptr;
    QTableView* tblCards = nullptr;
    QTableWidget* tblProblems = nullptr;
    QRadioButton* rbSkip = nullptr;
    QRadioButton* rbUpdate = nullptr;
    QPushButton* btnImport = nullptr;
    QPushButton* btnCancel = nullptr;

    std::unique_ptr<VCardImport> m_import;
    PlannedCardsModel* m_model = nullptr;
};

} // namespace zanvoro
