#pragma once

#include "Controls.h"
#include "TDM.h"
#include "TempDir.h"
#include "TfrmMain.h"

#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

class QLineEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zanvoro {
class CardViewPage;
class ClassPicker;
class DBGrid;
class SqlDataset;
} // namespace zanvoro

namespace zanvoro::test {

// Shows the main window, answering its login (the empty password of a new database) with 确定;
// false when it did not open.
bool showPastTheLogin(TfrmMain& main);

// Clicks a node of a tree view with the left mouse button, as a user does.
void clickNode(QTreeWidget* tree, QTreeWidgetItem* node);

// A card database with a small class tree, cards and notes, and a main window on it that has
// passed the login and shows every card.
//
//   公司 (1)        cards 张三 (class 1)
//     客户 (2)            李四 (class 2)
//       重要 (4)          王五 (class 4)
//     供应商 (3)
//   朋友 (5)              赵六 (class 5)
//   no class              O'Brien (class 0), 100%_sure (class 0)
//   deleted class 9       a card without a name
class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A control of the main window (its card view's too), by name.
    template <class T> T* the(const char* name) const { return control<T>(main.get(), name); }
    SqlDataset* cardList() const;
    DBGrid* cardGrid() const;
    QTreeWidget* classTree() const;
    QLineEdit* nameSearch() const;
    QLineEdit* companySearch() const;
    CardViewPage* cardView() const;
    ClassPicker* picker() const;
    // Clicks an item of the command bar (itmAddCard ...) or another tool button, as the user does.
    void click(const char* button) const;

    void run(const QString& sql);
    int count(const QString& sql);
    // The names the card grid shows, top to bottom ("" for a card without a name).
    QStringList gridNames() const;
    // Clicks the class of that text in the class tree.
    void selectClass(const QString& text);
    // Processes events until the quick search under way has been shown.
    void waitForQuickSearch();

    // Runs work on the modal dialog of type Dialog as soon as a command has opened it, then
    // closes the dialog.
    template <typename Dialog> static void onModalDialog(std::function<void(Dialog&)> work) {
        QTimer::singleShot(0, [work] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            work(*dialog);
            dialog->close();
        });
    }
    // 增加名片: a card of that name saved.
    void addCard(const QString& name);
    // 名片分类设置: the class of that name deleted with the classes below it; returns once the
    // class tree has been filled again.
    void deleteClass(const QString& name);
    // 导入vCard: a file of these cards imported through the preview, cards it matches updated.
    void importVCards(const QByteArray& cards);
    // 数据还原 from that archive, which must succeed.
    void restoreFrom(const QString& archive);
    // 数据初始化, confirmed.
    void initialise();

    TempDir dir;
    TDM dm{dir.path()};
    std::unique_ptr<TfrmMain> main;
};

} // namespace zanvoro::test
