#pragma once

#include "TDM.h"
#include "TempDir.h"
#include "TfrmMain.h"

#include <QStringList>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <memory>

namespace zanvoro {
class DBGrid;
}

namespace zanvoro::test {

// A main window past the login, listing three cards whose fields hold what export formats find
// hard: Chinese, null and empty values, quotes, "&", "<", ">", ";" after them, a tab, a line
// break, blanks at the ends, postal codes with a leading zero, addresses of 300 and 3,000
// characters and characters GBK lacks (four bytes in GB18030, in and outside the BMP).
class ExportFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A card of these columns, in the root class unless they name another.
    void addCard(QVariantMap columns);
    // The main window's card list, as the user sees it.
    DBGrid* cardGrid() const;
    // What the card grid shows: the titles, then every row, in the grid's column order.
    QList<QStringList> gridCells() const;

    TempDir dir;
    TDM dm{dir.path()};
    std::unique_ptr<TfrmMain> main;
};

} // namespace zanvoro::test
