#pragma once

#include "VCardImport.h"

#include <QDialog>
#include <QStringList>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableView;
class QTableWidget;

namespace zanvoro {

class PlannedCardsModel;
class ProgressLine;
class VCardReading;

// The preview of a vCard import: the files are read in the background when the window opens, with
// their progress shown, and nothing is stored until 导入; 取消 ends the read at once. It lists the cards
// found, the ones that are cards of the database already (and why), and every problem with its file and line;
// the user chooses whether those matches are skipped or updated. A file that is no vCard file, or cannot be
// read, refuses the whole import. 导入 stores everything in one transaction, or nothing.
class TfrmVCardImport : public QDialog {
    Q_OBJECT
public:
    TfrmVCardImport(DbConnection& connection, const QStringList& files, QWidget* parent = nullptr);
    ~TfrmVCardImport() override;

    // While the files are being read (导入 waits for the end).
    bool isReading() const;
    // Any way the window closes ends a read under way first.
    void done(int result) override;

private:
    void buildWindow();
    void showProgress(qint64 cards, qint64 bytesRead, qint64 bytes);
    void readingFinished();
    void showPlan();
    void importClick();

    ProgressLine* m_progress = nullptr;
    QLabel* lblSummary = nullptr;
    QProgressBar* ProBar1 = nullptr;
    QLabel* lblRefused = nullptr;
    QTableView* tblCards = nullptr;
    QTableWidget* tblProblems = nullptr;
    QRadioButton* rbSkip = nullptr;
    QRadioButton* rbUpdate = nullptr;
    QPushButton* btnImport = nullptr;
    QPushButton* btnCancel = nullptr;

    VCardReading* m_reading = nullptr;
    std::unique_ptr<VCardImport> m_import;
    PlannedCardsModel* m_model = nullptr;
};

} // namespace zanvoro
