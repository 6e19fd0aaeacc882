#pragma once

#include "TGridExport.h"

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zanvoro {

class DBGrid;

// Exports the card list: the user picks one of four formats, picks a file with the browse
// button, and exports every card the source grid lists into it.
class TfrmExport : public QDialog {
    Q_OBJECT
public:
    // One export format: its radio item, the save dialog's default extension and filter, and
    // the writer class.
    struct Format {
        QString item;
        QString extension;
        QString filterDescription;
        QString filterPattern;
        GridExportClass writer;
    };
    static const QList<Format>& formats();

    // Exports the rows of sourceGrid, as it shows them.
    explicit TfrmExport(const DBGrid* sourceGrid, QWidget* parent = nullptr);
    ~TfrmExport() override;

    const DBGrid* const SourceGrid;
    // Set by every browse, from the format selected then.
    GridExportClass WriterClass = nullptr;

    int selectedFormat() const;
    void selectFormat(int item);

private:
    void buildWindow();
    void FormCreate();
    void rgClassClick();
    void RzBtnSaveDlgClick();
    void RzBtnOKClick();

    QGroupBox* rgClass = nullptr;
    QButtonGroup* rgClassItems = nullptr;
    QGroupBox* grpPlace = nullptr;
    QLabel* lblPlace = nullptr;
    QLineEdit* edtSavePlace = nullptr;
    QPushButton* RzBtnSaveDlg = nullptr;
    QPushButton* RzBtnOK = nullptr;
    QPushButton* RzBtnClose = nullptr;
    QPushButton* RzBtnHelp = nullptr;
    // The save dialog's file name: the one it returned last, which it opens on next time.
    QString m_saveFileName;
};

} // namespace zanvoro
