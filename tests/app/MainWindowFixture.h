#pragma once

#include "Controls.h"
#include "TDM.h"
#include "TempDir.h"
#include "TfrmMain.h"

#include <QStringList>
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

    TempDir dir;
    TDM dm{dir.path()};
    std::unique_ptr<TfrmMain> main;
};

} // namespace zanvoro::test
