/*
 * Runs the new-card dialog. The constructor builds the controls, binds the class tree to the
 * drop-down picker and clears the fields. A store button first checks and fills the fields
 * (CheckFields), then inserts them as a new NameCard row inside one transaction (SaveCard). The
 * picker's picked signal sets both the class caption and ClassID, which SaveCard writes. However
 * the dialog ends, the picker is unbound and the class tree dropped.
 */
#include "TFrmAddCard.h"

#include "ClassPicker.h"
#include "DbError.h"
#include "EmailCheck.h"
#include "ErrorDisplay.h"
#include "MessageBoxes.h"
#include "ScannedCard.h"
#include "SqlDataset.h"
#include "TDM.h"
#include "TTreeUtils.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <limits>

namespace zanvoro {
namespace {

const QString kRootCaption = QStringLiteral("所有名片");
const QString kNone = QStringLiteral("无");

} // namespace

// Delegating builds and clears everything first. Only then can the picture panel widen the built
// window, and can fillFields put the read text in without ClearFields wiping it. ClassID stays 0
// from that clearing.
TFrmAddCard::TFrmAddCard(TDM& dm, const ScannedCard& scanned, QWidget* parent)
    : TFrmAddCard(dm, parent) {
    m_scanned = true;
    buildPicturePanel(scanned);
    fillFields(scanned.card);
}

TFrmAddCard::TFrmAddCard(TDM& dm, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_connection(dm.conn) {
    buildWindow();

    connect(btn1, &QToolButton::clicked, this, &TFrmAddCard::btn1Click);
    connect(RzBitBtn2, &QPushButton::clicked, this, &TFrmAddCard::RzBitBtn2Click);
    connect(RzBitBtn1, &QPushButton::clicked, this, &TFrmAddCard::RzBitBtn1Click);
    connect(RzBtnAll, &QPushButton::clicked, this, &TFrmAddCard::RzBtnAllClick);
    connect(RzBtnClose, &QPushButton::clicked, this, &QDialog::reject);
    // finished is emitted on accept and reject alike, so the class tree is let go however the
    // dialog ends.
    connect(this, &QDialog::finished, this, &TFrmAddCard::FormClose);
    connect(tvDept, &ClassPicker::picked, this, [this](const QString& name, int key) {
        edtClass->setText(name);
        ClassID = key;
    });

    FormCreate();
}

TFrmAddCard::~TFrmAddCard() = default;

void TFrmAddCard::FormCreate() {
    ClearFields();
    try {
        // A failure while building or filling the tree only shows a warning. The dialog still
        // opens, its tree possibly empty.
        ClassTree = TTreeUtils::forClassSet(tvDept, m_connection);
        tvDept->setBinding(ClassTree.get());
        ClassTree->FillTree();
    } catch (...) {
        MessageBoxes::show(this, QStringLiteral("分类树初始化错误！"), QStringLiteral("提示"),
                           QMessageBox::Warning);
    }
}

void TFrmAddCard::FormClose() {
    // The picker holds the raw pointer from ClassTree.get(), so it is unbound before the
    // unique_ptr frees the tree.
    tvDept->setBinding(nullptr);
    ClassTree.reset();
}

void TFrmAddCard::btn1Click() {
    tvDept->dropDownUnder(edtClass, edtClass->width());
}

void TFrmAddCard::tvDeptExit() {
    tvDept->hide();
}

void TFrmAddCard::tvDeptDblClick() {
    tvDept->pickSelected();
}

void TFrmAddCard::RzBitBtn2Click() {
    ErrorDisplay::guard([this] {
        if (!CheckFields())
            return;
        SaveCard();
        // A scanned card ends its dialog so the caller can open the next picture. A typed card
        // leaves the dialog open, emptied for the next one.
        if (m_scanned)
            accept(); // on to the next picture
        else
            ClearFields();
    });
}

void TFrmAddCard::RzBitBtn1Click() {
    ErrorDisplay::guard([this] {
        if (!CheckFields())
            return;
        SaveCard();
        // This stays false for a typed card, so endsScanning is true only when a scanned card is
        // stored through this button.
        m_endsScanning = m_scanned;
        accept();
    });
}

void TFrmAddCard::RzBtnAllClick() {
    ClearFields();
}

void TFrmAddCard::ClearFields() {
    // ClassID is reset along with the caption, so the key never outlives it. An empty class field
    // later becomes the root.
    ClassID = 0;
    for (QLineEdit* edit : {edtName, edtPost, edtClass, edtCompany, edtZip, edtTel, edtMobile, edtFax,
                            edtEmail, edtHttp, edtAddress})
        edit->clear();
    mmo1->clear();
}

bool TFrmAddCard::CheckFields() {
    if (edtName->text().isEmpty()) {
        MessageBoxes::show(this, QStringLiteral("请正确填写姓名！"), QStringLiteral("提示"),
                           QMessageBox::Warning);
        edtName->setFocus();
        return false;
    }
    // "无" is what an empty field becomes when a store is tried; it stands for no address, so a
    // second try after a failed store is not refused for it.
    const QString email = edtEmail->text();
    if (!email.isEmpty() && email != kNone && !EmailCheck::IsValidEmail(EmailCheck::TrimBlanks(email))) {
        MessageBoxes::show(this, QStringLiteral("您输入的E-Mail地址不正确！\r\n请查证后重新输入！"),
                           QStringLiteral("错误"), QMessageBox::Critical);
        edtEmail->setFocus();
        return false;
    }
    // An empty class field stores the root: ClassID 0, with the root caption as ClassName.
    if (edtClass->text().isEmpty()) {
        ClassID = 0;
        edtClass->setText(kRootCaption);
    }
    // Checking also changes the controls. Each empty optional field and an empty memo become "无",
    // and SaveCard then stores them as it reads them from the controls.
    for (QLineEdit* edit :
         {edtPost, edtCompany, edtZip, edtTel, edtMobile, edtFax, edtEmail, edtHttp, edtAddress})
        if (edit->text().isEmpty())
            edit->setText(kNone);
    if (mmo1->toPlainText().isEmpty())
        mmo1->setPlainText(kNone);
    return true;
}

void TFrmAddCard::fillFields(const CardRecord& card) {
    const QList<std::pair<QLineEdit*, const QString*>> fields = {
        {edtName, &card.name},     {edtPost, &card.post},     {edtCompany, &card.company},
        {edtTel, &card.telephone}, {edtMobile, &card.mobile}, {edtFax, &card.fax},
        {edtEmail, &card.email},   {edtHttp, &card.http},     {edtAddress, &card.address},
        {edtZip, &card.zip}};
    for (const auto& [edit, text] : fields) {
        edit->setText(*text);
        edit->setCursorPosition(0); // a long text shows its start
    }
    // The memo shows its lines as the user types them; memoText joins them again on storing.
    QString memo = card.cardMemo;
    // CRLF pairs go first. Replacing lone '\r' first would turn "a\r\nb" into "a\n\nb", with an
    // extra empty line.
    memo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    memo.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    mmo1->setPlainText(memo);
}

QString TFrmAddCard::memoText() const {
    // "a\nb" becomes "a\r\nb". An empty memo stays empty, since split gives one empty string.
    return mmo1->toPlainText().split(QLatin1Char('\n')).join(QStringLiteral("\r\n"));
}

void TFrmAddCard::SaveCard() {
    // The next number and the insert go together, so two stores never share a number.
    int id = 0;
    m_connection.transaction([this, &id] {
        // The highest number straight from the key, not by reading every row.
        const int highest = m_connection.scalar(QStringLiteral("select max(ID) from NameCard")).toInt();
        // At the largest int, adding 1 would overflow, so the store is refused with DbError.
        if (highest == std::numeric_limits<int>::max())
            throw DbError(QStringLiteral("No card number is left above %1").arg(highest));
        id = highest + 1;

        SqlDataset query(m_connection);
        query.setSql(
            QStringLiteral("InSert into NameCard (ID,Name,Company,Post,Telephone,Address,Zip,Email,Http,"
                           "Fax,Mobile,Class,ClassName,CardMemo) values (:ID,:Name,:Company,:Post,"
                           ":Telephone,:Address,:Zip,:Email,:Http,:Fax,:Mobile,:Class,:ClassName,"
                           ":CardMemo)"));
        query.setParam(QStringLiteral("ID"), id);
        query.setParam(QStringLiteral("Name"), edtName->text());
        query.setParam(QStringLiteral("Company"), edtCompany->text());
        query.setParam(QStringLiteral("Post"), edtPost->text());
        query.setParam(QStringLiteral("Telephone"), edtTel->text());
        query.setParam(QStringLiteral("Address"), edtAddress->text());
        query.setParam(QStringLiteral("Zip"), edtZip->text());
        query.setParam(QStringLiteral("Email"), edtEmail->text());
        query.setParam(QStringLiteral("Http"), edtHttp->text());
        query.setParam(QStringLiteral("Fax"), edtFax->text());
        query.setParam(QStringLiteral("Mobile"), edtMobile->text());
        query.setParam(QStringLiteral("Class"), ClassID);
        query.setParam(QStringLiteral("ClassName"), edtClass->text());
        query.setParam(QStringLiteral("CardMemo"), memoText());
        query.execSql();
    });
}

} // namespace zanvoro
