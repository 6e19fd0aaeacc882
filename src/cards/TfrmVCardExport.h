#pragma once

#include <QDialog>
#include <QList>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zanvoro {

class DbConnection;
class SqlDataset;

// The vCard export: the cards of the main window's list, or only its current card, to one .vcf
// file, as vCard 4.0 or (for older phones) 3.0. Each card carries the UID this database gives it,
// so a phone or a later import knows it again.
class TfrmVCardExport : public QDialog {
    Q_OBJECT
public:
    TfrmVCardExport(DbConnection& connection, SqlDataset& cardList, QWidget* parent = nullptr);
    ~TfrmVCardExport() override;

private:
    void buildWindow();
    void browseClick();
    void exportClick();
    // The numbers of the cards chosen, in the list's order.
    QList<qint64> chosenCards();

    QRadioButton* rbAllCards = nullptr;
    QRadioButton* rbCurrentCard = nullptr;
    QRadioButton* rbVersion40 = nullptr;
    QRadioButton* rbVersion30 = nullptr;
    QLineEdit* edtSavePlace = nullptr;
    QPushButton* btnBrowse = nullptr;
    QPushButton* btnExport = nullptr;
    QPushButton* btnCancel = nullptr;

    DbConnection& m_connection;
    SqlDataset& m_cardList;
};

} // namespace zanvoro
