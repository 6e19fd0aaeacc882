/*
 * Runs every database write of the program on a disk that FullDisk limits to a given room. Each
 * case checks three things: the engine's cause reaches the caller, the tables are unchanged, and
 * the file passes integrity_check. SetUp installs FullDisk, lets the base fixture build its
 * database, reopens the connection and adds 1000 large cards. Each WritePath names a write, the
 * room it gets and the text expected back. Paths that end in a dialog show the cause with a full
 * stop; raised errors give it without one. The conversion test checks separately that a failed
 * conversion leaves no file.
 */
#include "CardListQueries.h"
#include "Controls.h"
#include "DbError.h"
#include "FullDisk.h"
#include "JetReader.h"
#include "JetTestHelper.h"
#include "MaintenanceFixture.h"
#include "MessageBoxes.h"
#include "SqlDataset.h"
#include "TFrmAddCard.h"
#include "TableDump.h"
#include "TfrmChangPassWd.h"
#include "Tfrmcsh.h"
#include "V1File.h"
#include "V1Upgrade.h"
#include "V20JetFile.h"
#include "WindowsDatabaseConversion.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

using namespace zanvoro;

namespace {

// The raised form of the engine's cause, without the full stop the dialogs add.
const QString kFull = QStringLiteral("database or disk is full");

void type(const QWidget& window, const char* box, const char* text) {
    test::control<QLineEdit>(&window, box)->setText(QString::fromUtf8(text));
}
void click(const QWidget& window, const char* button) {
    test::control<QPushButton>(&window, button)->click();
}

// Every write of the program on a disk with little or no room left: the first error of the engine
// ends the write, nothing of it is stored, and the engine's own cause reaches the caller (raised,
// or shown by the general error display).
class FullDiskWrite : public test::MaintenanceFixture {
protected:
    void SetUp() override {
        test::FullDisk::install();
        // FullDisk is installed before the base fixture creates its database.
        MaintenanceFixture::SetUp();
        dm.conn.close(); // opened again on the layer that can fill up
        // Enough rows that a write of all of them needs more room than a single statement does.
        QStringList cards;
        // IDs 100 to 1099 make 1000 cards with a 200-character Company each, all inserted in one
        // statement.
        for (int id = 100; id < 1100; ++id)
            cards.append(
                QStringLiteral("(%1, 'name %1', '%2', 0, '所有名片')").arg(id).arg(QString(200, u'c')));
        run(QStringLiteral("insert into NameCard (ID, Name, Company, Class, ClassName) values ") +
            cards.join(u','));
        MessageBoxes::clearShown();
    }
    void TearDown() override {
        JetReader::setHelperProgram(QString());
        MaintenanceFixture::TearDown();
    }
    // The engine's text, raised or shown.
    QString causeOf(const std::function<void()>& write) {
        // A raised DbError wins. Otherwise the text of the last message box shown is returned, or
        // an empty string when none was shown, so a write that silently succeeds fails the
        // comparison.
        try {
            write();
        } catch (const DbError& error) {
            return error.message();
        }
        return MessageBoxes::shown().isEmpty() ? QString() : MessageBoxes::shown().last().text;
    }
};

// One write path: a test name, the bytes of room FullDisk allows (0 for none), the write itself
// and the text expected back.
struct WritePath {
    const char* name;
    qint64 room;
    std::function<void(TDM&, const QString& folder)> write;
    const char* shownOrRaised; // the engine's text as the user or caller gets it
};

class FullDiskWrites : public FullDiskWrite, public ::testing::WithParamInterface<WritePath> {};

TEST_P(FullDiskWrites, StoreNothingAndGiveTheEnginesCause) {
    const WritePath& path = GetParam();
    // The dump is taken before any room is limited, to compare against after the write.
    const QStringList before = test::tableDump(dm.conn.database());
    QString cause;
    {
        // The limit lasts only for this block, so the dump and integrity check below run with
        // normal room.
        const test::FullDisk disk(path.room);
        cause = causeOf([&] { path.write(dm, dir.path()); });
        EXPECT_TRUE(test::FullDisk::refusedAny());
    }
    EXPECT_EQ(cause, QString::fromUtf8(path.shownOrRaised));
    EXPECT_EQ(test::tableDump(dm.conn.database()), before);
    EXPECT_EQ(scalar(QStringLiteral("pragma integrity_check")).toString(), QStringLiteral("ok"));
}

// Each case's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(
    Paths, FullDiskWrites,
    ::testing::Values(WritePath{"NewCard", 0,
                                [](TDM& dm, const QString&) {
                                    TFrmAddCard dialog(dm);
                                    dialog.show();
                                    type(dialog, "edtName", "张三");
                                    // Saving the new card goes through a dialog, so the cause
                                    // comes back with a full stop.
                                    click(dialog, "RzBitBtn1");
                                },
                                "database or disk is full."},
                      WritePath{"EditedCard", 0,
                                [](TDM& dm, const QString&) {
                                    SqlDataset list(dm.conn);
                                    list.setSql(QStringLiteral("select * from NameCard order by ID"));
                                    list.open();
                                    // Edits the first card in ID order and posts it.
                                    list.edit();
                                    list.fieldByName(QStringLiteral("Name")).setValue(QStringLiteral("改名"));
                                    list.post();
                                },
                                "database or disk is full"},
                      WritePath{"DeletedCard", 0,
                                [](TDM& dm, const QString&) {
                                    SqlDataset list(dm.conn);
                                    list.setSql(QStringLiteral("select * from NameCard order by ID"));
                                    list.open();
                                    CardListQueries::deleteCard(
                                        dm, list, list.fieldByName(QStringLiteral("ID")).asInteger());
                                },
                                "database or disk is full"},
                      WritePath{"Initialisation", 48 * 1024,
                                [](TDM& dm, const QString&) {
                                    SqlDataset list(dm.conn);
                                    list.setSql(QStringLiteral("select * from NameCard order by ID"));
                                    list.open();
                                    Tfrmcsh dialog(dm, list);
                                    // Answers Yes to the confirmation that clicking csh asks for.
                                    MessageBoxes::setNextAnswer(QMessageBox::Yes);
                                    test::control<QPushButton>(&dialog, "csh")->click();
                                },
                                "database or disk is full."},
                      WritePath{"PasswordChange", 0,
                                [](TDM& dm, const QString&) {
                                    TfrmChangPassWd dialog(dm);
                                    dialog.show();
                                    type(dialog, "Edit1", "secret");
                                    type(dialog, "Edit2", "new");
                                    type(dialog, "Edit3", "new");
                                    click(dialog, "RzBtnAll");
                                },
                                "database or disk is full."},
                      WritePath{"V1Upgrade", 48 * 1024,
                                [](TDM& dm, const QString& folder) {
                                    test::useBuiltJetHelper();
                                    test::V1File v1;
                                    // 1000 cards of 200-character text in a V1 file inside the
                                    // test folder.
                                    for (int id = 2000; id < 3000; ++id)
                                        v1.cards.append(test::V1File::card(id, QString(200, u'v')));
                                    const QString file = folder + QStringLiteral("/Zanvoro.mdb");
                                    v1.write(file);
                                    V1Upgrade(dm.conn).run(file);
                                },
                                "database or disk is full"}),
    [](const ::testing::TestParamInfo<WritePath>& info) { return std::string(info.param.name); });

// The conversion writes a new database of its own: on a full disk it fails with the engine's cause
// and leaves no file behind.
TEST_F(FullDiskWrite, AConversionLeavesNothingBehind) {
    // The source, a generated database of 2000 rows, is written before the limit applies.
    test::useBuiltJetHelper();
    const QString jet = dir.file(QStringLiteral("windows.mdb"));
    test::V20JetFile::write(jet, test::V20JetFile::generated(2000));
    const QString target = dir.file(QStringLiteral("converted.mdb"));
    {
        const test::FullDisk disk(256 * 1024);
        EXPECT_EQ(causeOf([&] { WindowsDatabaseConversion::convert(jet, target); }), kFull);
    }
    // After the failure only the source file remains; the target was removed or never created.
    EXPECT_EQ(filesIn(dir.path()), QStringList({QStringLiteral("windows.mdb")}));
}

} // namespace
