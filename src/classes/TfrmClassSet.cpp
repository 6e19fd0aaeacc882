/*
 * Builds a fixed-size dialog with the class tree on the left and the name field and buttons beside
 * it, binds the tree to ClassSet through TTreeUtils and starts a background fill. The handlers
 * check for a binding, a selection and a name, confirm deletes, and leave the table work to the
 * binding; errors raised inside them go to ErrorDisplay::guard. The binding is dropped when the
 * dialog finishes.
 */
#include "TfrmClassSet.h"

#include "AppFonts.h"
#include "ErrorDisplay.h"
#include "MessageBoxes.h"
#include "TDM.h"
#include "TTreeUtils.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>

namespace zanvoro {
// The explicit hints give a title bar with system menu, minimise and close buttons, and no
// maximise button.
TfrmClassSet::TfrmClassSet(TDM& dm, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_dm(dm) {
    buildWindow();
    connect(RzBtnAdd, &QPushButton::clicked, this, &TfrmClassSet::RzBtnAddClick);
    connect(RzBtnDel, &QPushButton::clicked, this, &TfrmClassSet::RzBtnDelClick);
    connect(RzBtnClose, &QPushButton::clicked, this, &QDialog::accept);
    // "帮助" has nothing behind it.
    connect(this, &QDialog::finished, this, &TfrmClassSet::FormClose);

    // Runs after buildWindow so rect() already has the fixed size; with no primary screen the
    // dialog keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Needs tv1, so it comes after buildWindow; errors it meets are shown by itself, not raised to
    // the caller.
    FormCreate();
}

TfrmClassSet::~TfrmClassSet() = default;

void TfrmClassSet::buildWindow() {
    setWindowTitle(QStringLiteral("名片分类设置"));
    setFont(AppFonts::song(13));
    // The hard-coded geometry below is laid out for this size, so the dialog cannot be resized.
    setFixedSize(391, 378);

    pnl1 = new QFrame(this);
    pnl1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnl1->setGeometry(8, 8, 375, 325);

    tv1 = new QTreeWidget(pnl1);
    const QRect inside = pnl1->contentsRect();
    tv1->setGeometry(inside.left(), inside.top(), 225, inside.height());
    tv1->setHeaderHidden(true);
    tv1->setColumnCount(1);
    // Names cannot be edited in place, so the table changes only through the buttons; single
    // selection keeps selectedNode(), which takes the first selected item, unambiguous.
    tv1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tv1->setSelectionMode(QAbstractItemView::SingleSelection);

    constexpr int right = 238;
    constexpr int rightWidth = 127;
    lblName = new QLabel(QStringLiteral("新类名"), pnl1);
    lblName->setGeometry(right, 12, rightWidth, 16);
    edtName = new QLineEdit(pnl1);
    edtName->setGeometry(right, 30, rightWidth, 22);
    lblName->setBuddy(edtName);

    RzBtnAdd = new QPushButton(QStringLiteral("添 加"), pnl1);
    RzBtnAdd->setGeometry(right, 66, rightWidth, 26);
    // Enter in the name field adds the class.
    RzBtnAdd->setDefault(true);
    RzBtnDel = new QPushButton(QStringLiteral("删 除"), pnl1);
    RzBtnDel->setGeometry(right, 102, rightWidth, 26);

    lblSteps = new QLabel(pnl1);
    // Plain text, so the lines joined with newlines below are shown as typed.
    lblSteps->setTextFormat(Qt::PlainText);
    lblSteps->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblSteps->setText(QStringList{QStringLiteral("部门添加步骤："), QStringLiteral("1、选择欲添加"),
                                  QStringLiteral("   部门的上级"), QStringLiteral("   部门；"),
                                  QStringLiteral("2、点击“添加”"), QStringLiteral("   按钮；")}
                          .join(QLatin1Char('\n')));
    QPalette red = lblSteps->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    lblSteps->setPalette(red);
    lblSteps->setGeometry(right, 146, rightWidth, 120);

    RzBtnClose = new QPushButton(QStringLiteral("关闭"), this);
    RzBtnClose->setGeometry(224, 343, 75, 26);
    RzBtnHelp = new QPushButton(QStringLiteral("帮助"), this);
    RzBtnHelp->setGeometry(308, 343, 75, 26);

    for (const auto& [control, name] : std::initializer_list<std::pair<QObject*, QString>>{
             {pnl1, QStringLiteral("pnl1")},
             {tv1, QStringLiteral("tv1")},
             {lblName, QStringLiteral("lblName")},
             {edtName, QStringLiteral("edtName")},
             {RzBtnAdd, QStringLiteral("RzBtnAdd")},
             {RzBtnDel, QStringLiteral("RzBtnDel")},
             {lblSteps, QStringLiteral("lblSteps")},
             {RzBtnClose, QStringLiteral("RzBtnClose")},
             {RzBtnHelp, QStringLiteral("RzBtnHelp")},
         })
        control->setObjectName(name);
    // Each call puts the second control right after the first, giving tree, name, add, delete,
    // close, help.
    setTabOrder(tv1, edtName);
    setTabOrder(edtName, RzBtnAdd);
    setTabOrder(RzBtnAdd, RzBtnDel);
    setTabOrder(RzBtnDel, RzBtnClose);
    setTabOrder(RzBtnClose, RzBtnHelp);
}

void TfrmClassSet::FormCreate() {
    try {
        // Read errors never reach this catch, since ClassTreeReader catches AppError on the
        // worker; only errors from making the binding or starting the fill do.
        ClassTree = TTreeUtils::forClassSet(tv1, m_dm.conn);
        ClassTree->FillTree();
    } catch (...) {
        // Without a binding the handlers below find ClassTree null and show their selection
        // messages instead of acting.
        ClassTree.reset();
        MessageBoxes::show(this, QStringLiteral("分类树初始化错误！"), QStringLiteral("提示"),
                           QMessageBox::Warning);
    }
    edtName->clear();
}

void TfrmClassSet::FormClose() {
    // Connected to finished, so it runs on accept and reject alike; tv1 keeps the items already
    // shown.
    ClassTree.reset();
}

void TfrmClassSet::RzBtnAddClick() {
    ErrorDisplay::guard([this] {
        // A selection is required, the root included; selecting the root adds a class with parent
        // key 0.
        if (!ClassTree || !ClassTree->selectedNode()) {
            MessageBoxes::show(this, QStringLiteral("请选择要添加部门的上级部门！"), QStringLiteral("错误"),
                               QMessageBox::Critical);
            return;
        }
        // Only an empty name is refused; a name of spaces passes and is stored as typed.
        if (edtName->text().isEmpty()) {
            MessageBoxes::show(this, QStringLiteral("请输入新分类名称！"), QStringLiteral("提示"),
                               QMessageBox::Information);
            edtName->setFocus();
            return;
        }
        // A refused insert leaves the tree as it is and says nothing; the field is emptied anyway.
        if (ClassTree)
            ClassTree->AddNode(edtName->text());
        edtName->clear();
    });
}

void TfrmClassSet::RzBtnDelClick() {
    ErrorDisplay::guard([this] {
        QTreeWidgetItem* node = ClassTree ? ClassTree->selectedNode() : nullptr;
        if (!node) {
            MessageBoxes::show(this, QStringLiteral("请选择要删除的部门！"), QStringLiteral("错误"),
                               QMessageBox::Critical);
            return;
        }
        const QString question = QStringLiteral("你确认要删除") + QLatin1Char('"') + node->text(0) +
                                 QLatin1Char('"') + QStringLiteral("吗?");
        if (MessageBoxes::show(this, question, QStringLiteral("提示"), QMessageBox::Question,
                               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes &&
            ClassTree) {
            // The root is refused with an error that the general error display shows.
            ClassTree->DeleteNode(node);
        }
        // Skipped when DeleteNode raises, since the exception leaves the lambda first; after No it
        // still runs.
        tv1->setFocus();
    });
}

} // namespace zanvoro
