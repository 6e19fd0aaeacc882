/*
 * Builds the query dialog and turns its choices into the statement of the main window's card list.
 * The field box's index picks a column from fields(), the value edit gives the bound value, and
 * the fuzzy box chooses a substring or a whole-value match. Each press of the OK button replaces
 * the list's SQL and parameter and reopens it, while the dialog stays open. Closing rejects
 * without touching the list.
 */
#include "TFrmLookUp.h"

#include "AppFonts.h"
#include "ErrorDisplay.h"
#include "MessageBoxes.h"
#include "SqlDataset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace zanvoro {
namespace {

QLabel* redLabel(const QString& text, bool bold, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(AppFonts::song(13, bold));
    label->setStyleSheet(QStringLiteral("QLabel { color: red; }"));
    return label;
}

} // namespace

const QList<TFrmLookUp::Field>& TFrmLookUp::fields() {
    // The list is built once, on the first call. Its order is the field box's order, so the box's
    // current index reads back the column to match.
    static const QList<Field> list = {
        {QStringLiteral("姓名"), QStringLiteral("Name")},
        {QStringLiteral("公司名称"), QStringLiteral("Company")},
        {QStringLiteral("职称"), QStringLiteral("Post")},
        {QStringLiteral("联系电话"), QStringLiteral("Telephone")},
        {QStringLiteral("联系地址"), QStringLiteral("Address")},
        {QStringLiteral("邮编"), QStringLiteral("Zip")},
        {QStringLiteral("Email"), QStringLiteral("Email")},
        {QStringLiteral("主页"), QStringLiteral("Http")},
        {QStringLiteral("传真"), QStringLiteral("Fax")},
        {QStringLiteral("手机"), QStringLiteral("Mobile")},
    };
    return list;
}

TFrmLookUp::TFrmLookUp(SqlDataset& cardList, QWidget* parent)
    : QDialog(parent)
    , m_cardList(cardList) {
    buildWindow();
    connect(RzBtnOK, &QPushButton::clicked, this, &TFrmLookUp::RzBtnOKClick);
    connect(RzBtnClose, &QPushButton::clicked, this, &QDialog::reject);
}

TFrmLookUp::~TFrmLookUp() = default;

void TFrmLookUp::buildWindow() {
    setWindowTitle(QStringLiteral("名片查询"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFont(AppFonts::song(13));
    setFixedSize(356, 258);

    lblHint = redLabel(QStringLiteral("请选择查询字段！"), false, this);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    lblHint->setGeometry(10, 8, 230, 18);

    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setGeometry(8, 30, 236, 44);
    lblField = new QLabel(QStringLiteral("查询字段："), panel);
    lblField->setObjectName(QStringLiteral("lblField"));
    lblField->setFont(AppFonts::song(13, true));
    lblField->setGeometry(10, 11, 76, 22);
    // The field box offers the ten fields only; typing a field name is not needed.
    ComboBox1 = new QComboBox(panel);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    for (const Field& field : fields())
        ComboBox1->addItem(field.item);
    ComboBox1->setCurrentIndex(0);
    ComboBox1->setGeometry(88, 11, 136, 22);

    pgc1 = new QTabWidget(this);
    pgc1->setObjectName(QStringLiteral("pgc1"));
    pgc1->setGeometry(8, 84, 236, 164);
    auto* page = new QWidget(pgc1);
    pgc1->addTab(page, QStringLiteral("关键字查询"));
    lblValue = redLabel(QStringLiteral("查询值："), true, page);
    lblValue->setObjectName(QStringLiteral("lblValue"));
    lblValue->setGeometry(12, 16, 100, 20);
    Edit1 = new QLineEdit(page);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(12, 40, 206, 22);
    lblValue->setBuddy(Edit1);
    chkFuzzy = new QCheckBox(QStringLiteral("使用模糊查询"), page);
    chkFuzzy->setObjectName(QStringLiteral("chkFuzzy"));
    // Checked at first, so a query matches substrings until the user unticks it.
    chkFuzzy->setChecked(true);
    chkFuzzy->setGeometry(12, 76, 160, 22);

    imgQuery = new QLabel(this);
    imgQuery->setObjectName(QStringLiteral("imgQuery"));
    imgQuery->setPixmap(QPixmap(QStringLiteral(":/pictures/query.jpg")));
    imgQuery->setGeometry(252, 8, 96, 120);
    RzBtnOK = new QPushButton(QStringLiteral("确  定"), this);
    RzBtnOK->setObjectName(QStringLiteral("RzBtnOK"));
    RzBtnOK->setGeometry(260, 168, 80, 25);
    // As the default button, OK is pressed by Enter in the value field. The close button is kept
    // from becoming default when it takes focus.
    RzBtnOK->setDefault(true);
    RzBtnClose = new QPushButton(QStringLiteral("关  闭"), this);
    RzBtnClose->setObjectName(QStringLiteral("RzBtnClose"));
    RzBtnClose->setGeometry(260, 204, 80, 25);
    RzBtnClose->setAutoDefault(false);

    setTabOrder(ComboBox1, Edit1);
    setTabOrder(Edit1, chkFuzzy);
    setTabOrder(chkFuzzy, RzBtnOK);
    setTabOrder(RzBtnOK, RzBtnClose);
    // Focus is asked for the value edit. The field box already shows its first item, 姓名.
    Edit1->setFocus();
}

void TFrmLookUp::RzBtnOKClick() {
    ErrorDisplay::guard([this] {
        const QString value = Edit1->text();
        // An empty value is refused with a message, and the list keeps its last query.
        if (value.isEmpty()) {
            MessageBoxes::show(this, QStringLiteral("查询值不能为空！"), QStringLiteral("错误"),
                               QMessageBox::NoIcon);
            return;
        }
        const int index = ComboBox1->currentIndex();
        // Only an index inside the list picks a column. The box gives -1 when it has no current
        // item.
        const QString column = index >= 0 && index < fields().size() ? fields().at(index).column : QString();
        // The value is bound, never pasted in: quotes are searched for as they are, while "%" and "_"
        // keep their wildcard meaning in the substring search.
        if (chkFuzzy->isChecked()) {
            m_cardList.setSql(QStringLiteral("select * from NameCard where ") + column +
                              QStringLiteral(" Like :Value"));
            // Wrapped in %, "张" becomes "%张%" and matches any value that contains it anywhere.
            m_cardList.setParam(QStringLiteral("Value"),
                                QString(QLatin1Char('%') + value + QLatin1Char('%')));
        } else {
            m_cardList.setSql(QStringLiteral("Select * From NameCard Where ") + column +
                              QStringLiteral("=:Value"));
            // Without wildcards, the value must equal the whole column.
            m_cardList.setParam(QStringLiteral("Value"), value);
        }
        // Reopening the list runs the new statement at once. An error from it is raised inside
        // ErrorDisplay::guard, which wraps this handler.
        m_cardList.open();
    });
}

} // namespace zanvoro
