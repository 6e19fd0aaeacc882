// The vCard export dialog: which cards, which version, where, and what a failure tells the user.
#include "TfrmVCardExport.h"
#include "CardsFixture.h"
#include "Controls.h"
#include "FileDialogs.h"
#include "MessageBoxes.h"
#include "OneBoxShown.h"
#include "SqlDataset.h"
#include "VCardReader.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace zanvoro;

namespace {

// Each test works on a list of three cards whose current row is the second, and builds the dialog
// over that list and the fixture's connection.
class VCardExportTest : public test::CardsWindowFixture<TfrmVCardExport> {
protected:
    void SetUp() override {
        // The cards go in in this order, so by ID the list reads 张三, 欧阳修, 李四, which is the order
        // the all-cards case expects in the file.
        for (const char* name : {"张三", "欧阳修", "李四"})
            addCard({{QStringLiteral("Name"), QString::fromUtf8(name)},
                     {QStringLiteral("Mobile"), QStringLiteral("无")}});
        list.setSql(QStringLiteral("select * from NameCard order by ID"));
        list.open();
        // Row 1, counted from zero, is 欧阳修, the one card the current-card case expects alone.
        list.moveTo(1);
        window = std::make_unique<TfrmVCardExport>(dm.conn, list, nullptr);
    }

    // The names and versions of the vCards in a file.
    static QList<std::pair<QString, VCardVersion>> read(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        VCardReader reader(file, path);
        QList<std::pair<QString, VCardVersion>> cards;
        // Reads until next() gives an empty optional; each card contributes the text of its first
        // FN and the version it was written in.
        while (std::optional<VCard> card = reader.next())
            cards.append({card->first(QStringLiteral("FN"))->text(), card->version});
        return cards;
    }

    // The list the dialog exports from, on the same connection as the cards SetUp adds.
    SqlDataset list{dm.conn};
};

TEST_F(VCardExportTest, WritesTheListOrItsCurrentCardInTheVersionChosen) {
    struct Case {
        const char* scope;
        const char* version;
        QStringList names;
        VCardVersion written;
    };
    const QList<Case> cases = {
        {"rbAllCards",
         "rbVersion40",
         {QStringLiteral("张三"), QStringLiteral("欧阳修"), QStringLiteral("李四")},
         VCardVersion::V40},
        {"rbCurrentCard", "rbVersion30", {QStringLiteral("欧阳修")}, VCardVersion::V30},
    };
    // A new dialog for each case, so the result and radio choices of the case before do not carry
    // into this one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scope);
        window = std::make_unique<TfrmVCardExport>(dm.conn, list, nullptr);
        // Cleared so that the check of the box shown at the end covers only this case's export.
        MessageBoxes::clearShown();
        // Both cases write to the same path, and the current-card case expects exactly one name
        // back, so its export must replace the all-cards file rather than add to it.
        const QString path = dir.path() + QStringLiteral("/名片.vcf");
        the<QRadioButton>(c.scope)->setChecked(true);
        the<QRadioButton>(c.version)->setChecked(true);
        // The next file dialog answers with this path; the edit box must then show it.
        FileDialogs::setNextFileName(path);
        the<QPushButton>("btnBrowse")->click();
        EXPECT_EQ(the<QLineEdit>("edtSavePlace")->text(), path);
        the<QPushButton>("btnExport")->click();

        EXPECT_EQ(window->result(), QDialog::Accepted);
        QStringList names;
        for (const auto& [name, version] : read(path)) {
            names.append(name);
            EXPECT_EQ(version, c.written);
        }
        EXPECT_EQ(names, c.names);
        // The message carries the count and the path: 3 for all cards, 1 for the current card.
        EXPECT_EQ(test::oneBoxShown().text,
                  QStringLiteral("成功导出%1张名片到%2！").arg(c.names.size()).arg(path));
    }
}

TEST_F(VCardExportTest, AFailedWriteSaysSoAndKeepsTheOlderFile) {
    const QString path = dir.path() + QStringLiteral("/名片.vcf");
    {
        QFile older(path);
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write("older");
    }
    // The engine refuses to read the cards: the notes table is gone.
    dm.conn.exec(QStringLiteral("drop table NoteCard"));
    // Set directly in the edit box rather than through Browse.
    the<QLineEdit>("edtSavePlace")->setText(path);
    the<QPushButton>("btnExport")->click();

    const ShownMessage& box = test::oneBoxShown();
    EXPECT_EQ(box.text, QStringLiteral("导出vCard文件失败！"));
    // Besides its short text, the box must carry a non-empty detail.
    EXPECT_FALSE(box.detail.isEmpty());
    EXPECT_NE(window->result(), QDialog::Accepted);
    QFile older(path);
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    // The failed export left the earlier content in place.
    EXPECT_EQ(older.readAll(), "older");
}

TEST_F(VCardExportTest, WithoutAFileNameNothingIsWritten) {
    // Nothing was entered as the save place, so Export only shows the box asking for a path and a
    // name.
    the<QPushButton>("btnExport")->click();
    EXPECT_EQ(test::oneBoxShown().text, QStringLiteral("请正确选择导出文件路径和文件名！"));
    EXPECT_NE(window->result(), QDialog::Accepted);
}

} // namespace
