/*
 * Shows a stored card as a QR code image and saves that image as a PNG file. The constructor reads
 * the card through StoredCards, then builds the picture from it and an identifier made from the
 * database identity and the card number, all before any control exists. The window then shows the
 * same m_image that saveClick encodes.
 */
#include "TfrmCardQrCode.h"

#include "AppError.h"
#include "AppFonts.h"
#include "CardQrCode.h"
#include "CardUid.h"
#include "DatabaseIdentity.h"
#include "ErrorDisplay.h"
#include "FileDialogs.h"
#include "FileIo.h"
#include "MessageBoxes.h"
#include "ReplacingFile.h"
#include "StoredCards.h"

#include <QBuffer>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace zanvoro {

TfrmCardQrCode::TfrmCardQrCode(DbConnection& connection, qint64 card, QWidget* parent)
    : QDialog(parent) {
    // A missing card raises DbError from read, so no dialog is constructed for it.
    const CardRecord record = StoredCards(connection).read(card);
    m_name = record.name;
    m_image = CardQrCode::image(record, CardUid::of(DatabaseIdentity::of(connection), int(card)));
    buildWindow();
    connect(btnSave, &QPushButton::clicked, this, &TfrmCardQrCode::saveClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

TfrmCardQrCode::~TfrmCardQrCode() = default;

void TfrmCardQrCode::buildWindow() {
    setWindowTitle(QStringLiteral("名片二维码 - ") + m_name);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFont(AppFonts::song(13));
    auto* layout = new QVBoxLayout(this);
    // The dialog takes its layout's size and cannot be resized, however large the QR image is.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    lblCode = new QLabel(this);
    lblCode->setObjectName(QStringLiteral("lblCode"));
    lblCode->setAccessibleName(QStringLiteral("二维码"));
    // One picture pixel to one screen pixel: a module stays sharp-edged for the camera.
    QPixmap pixmap = QPixmap::fromImage(m_image);
    pixmap.setDevicePixelRatio(1.0);
    lblCode->setPixmap(pixmap);
    lblCode->setAlignment(Qt::AlignCenter);
    layout->addWidget(lblCode);
    lblHint = new QLabel(QStringLiteral("用手机扫描二维码，即可把名片存入手机通讯录。"), this);
    lblHint->setAlignment(Qt::AlignCenter);
    layout->addWidget(lblHint);
    auto* buttons = new QHBoxLayout;
    btnSave = new QPushButton(QStringLiteral("保存图片..."), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnClose = new QPushButton(QStringLiteral("关 闭"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
}

void TfrmCardQrCode::saveClick() {
    ErrorDisplay::guard([this] {
        // Proposes no name: a cancelled dialog then gives none.
        const QString path = FileDialogs::saveFileName(
            this, {QStringLiteral("PNG图片 (*.png)"), QStringLiteral("png"), QString()});
        // An empty path, as from a cancelled file dialog, saves nothing and shows no message.
        if (path.isEmpty())
            return;
        try {
            QByteArray png;
            QBuffer buffer(&png);
            // The PNG is made in memory first, so a failure to encode throws before the file at
            // path is opened.
            buffer.open(QIODevice::WriteOnly);
            if (!m_image.save(&buffer, "PNG"))
                throw AppError(QStringLiteral("无法生成图片！"));
            ReplacingFile file(path);
            FileIo::writeAll(file.descriptor(), png.constData(), png.size());
            // Commit comes only after every byte is written. Any AppError, from encoding or from
            // the file, shows the failure and skips the success message.
            file.commit();
        } catch (const AppError& error) {
            MessageBoxes::showFailure(this, QStringLiteral("保存图片失败！"), QStringLiteral("错误"),
                                      QMessageBox::Critical, error.message());
            return;
        }
        MessageBoxes::show(
            this, QStringLiteral("成功保存图片到") + QDir::toNativeSeparators(path) + QLatin1Char('!'),
            QStringLiteral("提示"), QMessageBox::NoIcon);
    });
}

} // namespace zanvoro
