/*
 * Exports either every card in the main window's list or only its current card to one .vcf file,
 * in vCard 4.0 or 3.0. chosenCards reads the card numbers from the shared SqlDataset; exportClick
 * checks the path and the cards, then passes the numbers, the version and the database's identity
 * string to VCardExport::writeFile. It reports either the count written or the AppError's message,
 * and closes only on success. browseClick only fills the path field.
 */
#include "TfrmVCardExport.h"

#include "AppError.h"
#include "AppFonts.h"
#include "DatabaseIdentity.h"
#include "DatasetScan.h"
#include "ErrorDisplay.h"
#include "FileDialogs.h"
#include "MessageBoxes.h"
#include "SqlDataset.h"
#include "VCardExport.h"

#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zanvoro {

// The connection and the card list are held by reference, so both must outlive the dialog.
TfrmVCardExport::TfrmVCardExport(DbConnection& connection, SqlDataset& cardList, QWidget* parent)
    : QDialog(parent)
    , m_connection(connection)
    , m_cardList(cardList) {
    buildWindow();
    connect(btnBrowse, &QPushButton::clicked, this, &TfrmVCardExport::browseClick);
    connect(btnExport, &QPushButton::clicked, this, &TfrmVCardExport::exportClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmVCardExport::~TfrmVCardExport() = default;

void TfrmVCardExport::buildWindow() {
    setWindowTitle(QStringLiteral("导出vCard"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFont(AppFonts::song(13));
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* scope = new QGroupBox(QStringLiteral("导出的名片"), this);
    auto* scopeLayout = new QHBoxLayout(scope);
    rbAllCards = new QRadioButton(QStringLiteral("全部名片"), scope);
    rbAllCards->setObjectName(QStringLiteral("rbAllCards"));
    rbAllCards->setChecked(true);
    rbCurrentCard = new QRadioButton(QStringLiteral("当前名片"), scope);
    rbCurrentCard->setObjectName(QStringLiteral("rbCurrentCard"));
    scopeLayout->addWidget(rbAllCards);
    scopeLayout->addWidget(rbCurrentCard);
    layout->addWidget(scope);

    auto* version = new QGroupBox(QStringLiteral("格式"), this);
    auto* versionLayout = new QHBoxLayout(version);
    rbVersion40 = new QRadioButton(QStringLiteral("vCard 4.0"), version);
    rbVersion40->setObjectName(QStringLiteral("rbVersion40"));
    rbVersion40->setChecked(true);
    rbVersion30 = new QRadioButton(QStringLiteral("vCard 3.0（较旧的手机）"), version);
    rbVersion30->setObjectName(QStringLiteral("rbVersion30"));
    versionLayout->addWidget(rbVersion40);
    versionLayout->addWidget(rbVersion30);
    layout->addWidget(version);

    auto* place = new QHBoxLayout;
    auto* lblSavePlace = new QLabel(QStringLiteral("保存位置："), this);
    edtSavePlace = new QLineEdit(this);
    edtSavePlace->setObjectName(QStringLiteral("edtSavePlace"));
    edtSavePlace->setMinimumWidth(260);
    lblSavePlace->setBuddy(edtSavePlace);
    btnBrowse = new QPushButton(QStringLiteral("浏览..."), this);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    place->addWidget(lblSavePlace);
    place->addWidget(edtSavePlace, 1);
    place->addWidget(btnBrowse);
    layout->addLayout(place);

    auto* buttons = new QHBoxLayout;
    btnExport = new QPushButton(QStringLiteral("导出"), this);
    btnExport->setObjectName(QStringLiteral("btnExport"));
    btnExport->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addStretch(1);
    buttons->addWidget(btnExport);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
}

void TfrmVCardExport::browseClick() {
    ErrorDisplay::guard([this] {
        // An empty field proposes 名片.vcf; otherwise the path already typed is offered again.
        const QString proposed =
            edtSavePlace->text().isEmpty() ? QStringLiteral("名片.vcf") : edtSavePlace->text();
        edtSavePlace->setText(FileDialogs::saveFileName(
            this, {QStringLiteral("vCard文件 (*.vcf)"), QStringLiteral("vcf"), proposed}));
    });
}

QList<qint64> TfrmVCardExport::chosenCards() {
    QList<qint64> cards;
    // An inactive or empty list gives no numbers, which makes exportClick show its no-cards
    // message.
    if (!m_cardList.isActive() || m_cardList.isEmpty())
        return cards;
    const int id = m_cardList.fieldIndex(QStringLiteral("ID"));
    // With 当前名片 only the current row's ID is taken.
    if (rbCurrentCard->isChecked()) {
        cards.append(m_cardList.currentValue(id).toLongLong());
        return cards;
    }
    // Otherwise each row's ID column is read in the list's order; rows whose ID is null are
    // skipped, so the count can be lower than recordCount.
    DatasetScan scan(m_cardList, {id});
    const int rows = m_cardList.recordCount();
    cards.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        scan.read(row);
        if (!scan.values()[0].isNull())
            cards.append(scan.values()[0].toLongLong());
    }
    return cards;
}

void TfrmVCardExport::exportClick() {
    ErrorDisplay::guard([this] {
        // The path is trimmed, so a path of spaces only counts as empty.
        const QString path = edtSavePlace->text().trimmed();
        if (path.isEmpty()) {
            MessageBoxes::show(this, QStringLiteral("请正确选择导出文件路径和文件名！"),
                               QStringLiteral("错误"), QMessageBox::Critical);
            return;
        }
        const QList<qint64> cards = chosenCards();
        if (cards.isEmpty()) {
            MessageBoxes::show(this, QStringLiteral("没有可以导出的名片！"), QStringLiteral("提示"),
                               QMessageBox::Information);
            return;
        }
        // 3.0 is used only when its button is checked; otherwise 4.0.
        const VCardVersion version = rbVersion30->isChecked() ? VCardVersion::V30 : VCardVersion::V40;
        int written = 0;
        // The wait cursor is restored on both paths; an AppError from the identity lookup or the
        // writing shows a failure box and leaves the dialog open for another try.
        try {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            const QString identity = DatabaseIdentity::of(m_connection);
            written = VCardExport::writeFile(m_connection, cards, path, version, identity);
            QGuiApplication::restoreOverrideCursor();
        } catch (const AppError& error) {
            QGuiApplication::restoreOverrideCursor();
            MessageBoxes::showFailure(this, QStringLiteral("导出vCard文件失败！"), QStringLiteral("错误"),
                                      QMessageBox::Critical, error.message());
            return;
        }
        // The count shown is the one writeFile returns.
        MessageBoxes::show(
            this, QStringLiteral("成功导出%1张名片到%2！").arg(written).arg(QDir::toNativeSeparators(path)),
            QStringLiteral("提示"), QMessageBox::NoIcon);
        accept();
    });
}

} // namespace zanvoro
