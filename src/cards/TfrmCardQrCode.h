#pragma once

#include <QDialog>
#include <QImage>

class QLabel;
class QPushButton;

namespace zanvoro {

class DbConnection;

// A card as a QR code for a phone's camera to read off the screen (the card's vCard 3.0 with the
// UID this database gives it), and 保存图片... to keep it as a PNG picture.
class TfrmCardQrCode : public QDialog {
    Q_OBJECT
public:
    // Raises AppError when the card is too long for a code, DbError from the engine.
    TfrmCardQrCode(DbConnection& connection, qint64 card, QWidget* parent = nullptr);
    ~TfrmCardQrCode() override;

private:
    void buildWindow();
    void saveClick();

    QLabel* lblCode = nullptr;
    QLabel* lblHint = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnClose = nullptr;

    QImage m_image;
    QString m_name;
};

} // namespace zanvoro
