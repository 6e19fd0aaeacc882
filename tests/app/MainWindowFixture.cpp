/*
 * Sets up the main-window tests: a database with a five-class tree, seven cards and three notes,
 * and a main window shown past the login with its class tree filled and the window active. Helpers
 * drive commands as a user does. Each helper queues its work on the modal dialog with
 * onModalDialog before clicking the command that opens it. Waits are bounded by QSignalSpy,
 * QTest::qWaitFor or a deadline timer rather than fixed sleeps.
 */
#include "MainWindowFixture.h"

#include "CardTextCheck.h"
#include "CardViewPage.h"
#include "ClassPicker.h"
#include "DBGrid.h"
#include "DatabaseRows.h"
#include "FileDialogs.h"
#include "MessageBoxes.h"
#include "SqlDataset.h"
#include "TFrmAddCard.h"
#include "TTreeUtils.h"
#include "Tf_sjhy.h"
#include "TfrmClassSet.h"
#include "TfrmLogin.h"
#include "TfrmVCardImport.h"
#include "Tfrmcsh.h"
#include "TreeFillNotifier.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace zanvoro::test {

void MainWindowFixture::SetUp() {
    dm.DataModuleCreate();
    // The V1.0 upgrade has been offered before.
    run(QStringLiteral("update UserName set Regchk = 0"));
    // Each class row appears as (ID, parent, name), matching the tree in the header; a parent of 0
    // is the root.
    run(QStringLiteral("insert into ClassSet values (1, 0, '公司'), (2, 1, '客户'), (3, 1, '供应商'),"
                       " (4, 2, '重要'), (5, 0, '朋友')"));
    // Card 7 points at class 9, which ClassSet lacks. Card 5's name doubles its quote to escape it
    // in SQL.
    run(QStringLiteral(
        "insert into NameCard (ID, Name, Company, Class, ClassName) values"
        " (1, '张三', '东方电子', 1, '公司'), (2, '李四', '西湖茶业', 2, '客户'),"
        " (3, '王五', '东方电子', 4, '重要'), (4, '赵六', null, 5, '朋友'),"
        " (5, 'O''Brien', 'Quote''s Ltd', 0, '所有名片'), (6, '100%_sure', '100% Co', 0, '所有名片'),"
        " (7, null, 'Nameless', 9, '旧类')"));
    // Card 1 gets two notes and card 2 one.
    run(QStringLiteral("insert into NoteCard values (1, '2026-01-01 00:00:00', '张三 note'),"
                       " (2, '2026-01-02 00:00:00', '李四 note'), (1, '2026-01-03 00:00:00', '张三 again')"));
    MessageBoxes::clearShown();
    waitForCardText(dm);

    main = std::make_unique<TfrmMain>(dm);
    // A search runs off the interface thread; a test's typing waits for its answer, as a person
    // reading the list does.
    for (QLineEdit* box : {nameSearch(), companySearch()})
        QObject::connect(box, &QLineEdit::textChanged, main.get(), [this] { waitForQuickSearch(); });
    // The spy is created before the window is shown so a fill during ShowWindow is still counted;
    // the wait covers a fill that comes later.
    QSignalSpy filled(TreeFillNotifier::of(classTree()), &TreeFillNotifier::treeFilled);
    ASSERT_TRUE(showPastTheLogin(*main));
    ASSERT_TRUE(filled.count() > 0 || filled.wait(5000));
    // Focus moves (the notes grid drops an untouched new row when it loses the focus) need an
    // active window.
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
}

void MainWindowFixture::waitForQuickSearch() {
    // Waits at most 5 seconds, processing events in slices of up to 10 ms. EXPECT rather than
    // ASSERT records a timeout and lets the test go on.
    const QDeadlineTimer deadline(5000);
    while (main->isSearching() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    EXPECT_FALSE(main->isSearching());
}

void MainWindowFixture::TearDown() {
    main.reset();
}

SqlDataset* MainWindowFixture::cardList() const {
    return the<SqlDataset>("qryCardList");
}

DBGrid* MainWindowFixture::cardGrid() const {
    return the<DBGrid>("DBGrid1");
}

QTreeWidget* MainWindowFixture::classTree() const {
    return the<QTreeWidget>("tvNameClass");
}

QLineEdit* MainWindowFixture::nameSearch() const {
    return the<QLineEdit>("edtName");
}

QLineEdit* MainWindowFixture::companySearch() const {
    return the<QLineEdit>("edtCompany");
}

CardViewPage* MainWindowFixture::cardView() const {
    return the<CardViewPage>("cardView");
}

ClassPicker* MainWindowFixture::picker() const {
    return the<ClassPicker>("tvDept");
}

void MainWindowFixture::click(const char* button) const {
    the<QToolButton>(button)->click();
}

void MainWindowFixture::run(const QString& sql) {
    dm.conn.exec(sql);
}

int MainWindowFixture::count(const QString& sql) {
    return DatabaseRows::scalar(dm.conn, sql).toInt();
}

QStringList MainWindowFixture::gridNames() const {
    QStringList names;
    const QAbstractItemModel* model = cardGrid()->model();
    // Column 0 holds the name; a card without one gives "".
    for (int row = 0; row < model->rowCount(); ++row)
        names.append(model->index(row, 0).data().toString());
    return names;
}

void MainWindowFixture::selectClass(const QString& text) {
    // The text must match exactly one node anywhere in the tree, otherwise the test stops.
    const QList<QTreeWidgetItem*> found = classTree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    clickNode(classTree(), found.first());
}

void MainWindowFixture::addCard(const QString& name) {
    // The work is queued before the click, because the click returns only after the dialog it
    // opens has been closed.
    onModalDialog<TFrmAddCard>([name](TFrmAddCard& dialog) {
        control<QLineEdit>(&dialog, "edtName")->setText(name);
        control<QPushButton>(&dialog, "RzBitBtn1")->click();
    });
    click("itmAddCard");
}

void MainWindowFixture::deleteClass(const QString& name) {
    onModalDialog<TfrmClassSet>([name](TfrmClassSet& dialog) {
        auto* tree = control<QTreeWidget>(&dialog, "tv1");
        // Waits for the dialog's own class tree to fill before searching it.
        QSignalSpy filled(TreeFillNotifier::of(tree), &TreeFillNotifier::treeFilled);
        ASSERT_TRUE(filled.count() > 0 || filled.wait(5000));
        const auto found = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        tree->setCurrentItem(found.first());
        MessageBoxes::setNextAnswer(QMessageBox::Yes);
        control<QPushButton>(&dialog, "RzBtnDel")->click();
    });
    // Spy on the main window's tree before the click, so its refill after the deletion is caught.
    QSignalSpy filled(TreeFillNotifier::of(classTree()), &TreeFillNotifier::treeFilled);
    click("itmClassSet");
    ASSERT_TRUE(filled.count() > 0 || filled.wait(5000));
}

void MainWindowFixture::importVCards(const QByteArray& cards) {
    const QString file = dir.file(QStringLiteral("phone.vcf"));
    QFile vcf(file);
    ASSERT_TRUE(vcf.open(QIODevice::WriteOnly));
    vcf.write(cards);
    vcf.close();
    TfrmVCardImport preview(dm.conn, {file});
    // Waits up to 10 seconds for the preview to finish reading the file before choosing update
    // mode and importing.
    ASSERT_TRUE(QTest::qWaitFor([&preview] { return !preview.isReading(); }, 10000));
    control<QRadioButton>(&preview, "rbUpdate")->setChecked(true);
    control<QPushButton>(&preview, "btnImport")->click();
    ASSERT_EQ(preview.result(), QDialog::Accepted);
}

void MainWindowFixture::restoreFrom(const QString& archive) {
    onModalDialog<Tf_sjhy>([archive](Tf_sjhy& dialog) {
        // The file name is set before "ex" is clicked, so the file dialog that button opens
        // returns the archive.
        FileDialogs::setNextFileName(archive);
        control<QPushButton>(&dialog, "ex")->click();
        control<QPushButton>(&dialog, "hy")->click();
    });
    click("itmRestore");
    ASSERT_EQ(MessageBoxes::shown().last().text, QStringLiteral("数据还原成功."));
}

void MainWindowFixture::initialise() {
    onModalDialog<Tfrmcsh>([](Tfrmcsh& dialog) {
        MessageBoxes::setNextAnswer(QMessageBox::Yes);
        control<QPushButton>(&dialog, "csh")->click();
    });
    click("itmInit");
}

bool showPastTheLogin(TfrmMain& main) {
    // Runs once the event loop turns inside ShowWindow. It clicks OK only if the active modal
    // widget is a TfrmLogin, and does nothing otherwise.
    QTimer::singleShot(0, [] {
        if (auto* login = qobject_cast<TfrmLogin*>(QApplication::activeModalWidget()))
            control<QPushButton>(login, "RzBtnOk")->click();
    });
    return main.ShowWindow();
}

void clickNode(QTreeWidget* tree, QTreeWidgetItem* node) {
    // Scrolling first keeps the node's rectangle inside the viewport, so the click lands on its
    // centre.
    tree->scrollToItem(node);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
}

} // namespace zanvoro::test
