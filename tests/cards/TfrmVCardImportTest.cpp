// The import's preview: what it shows before anything is stored, and what 导入 and 取消 do.
#include "TfrmVCardImport.h"
#include "CardsFixture.h"
#include "Controls.h"
#include "MessageBoxes.h"
#include "OneBoxShown.h"
#include "TableDump.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using namespace zanvoro;

namespace {

// Each test builds the dialog over a list of files and takes a database dump right after, so
// anything the dialog stores shows up as a difference between the dumps.
class VCardImportPreviewTest : public test::CardsWindowFixture<TfrmVCardImport> {
protected:
    // Writes the bytes into the test directory under the given name and returns the full path; the
    // file closes when it leaves scope, so the bytes are on disk before the dialog reads them.
    QString write(const char* name, const QByteArray& bytes) {
        const QString path = dir.path() + QLatin1Char('/') + QString::fromUtf8(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    void open(const QStringList& files) {
        startReading(files);
        // qWaitFor processes events while it polls, so what the read posts back can reach the
        // window; the wait gives up after 20 seconds.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !window->isReading(); }, 20000));
    }
    // Returns as soon as the dialog exists, with its read possibly still running, which the cancel
    // test relies on.
    void startReading(const QStringList& files) {
        window = std::make_unique<TfrmVCardImport>(dm.conn, files, nullptr);
        opened = test::tableDump(dm.conn.database()); // with the identity the window gave the file
    }
    // The database is as the window found it.
    void expectNothingStored() { EXPECT_EQ(test::tableDump(dm.conn.database()), opened); }
    // Display text of one cell of the preview table; the columns used below are 2 for the name, 5
    // for the class and 6 for the match.
    QString cell(int row, int column) {
        QAbstractItemModel* model = the<QTableView>("tblCards")->model();
        return model->data(model->index(row, column)).toString();
    }
    qint64 cards() { return dm.conn.scalar(QStringLiteral("select count(*) from NameCard")).toLongLong(); }

    // The dump taken right after the dialog was built.
    QStringList opened;
};

const QByteArray kPhone = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:张三\r\nTEL;TYPE=CELL:+86 138-0013-8000\r\n"
                          "ORG:新公司\r\nEND:VCARD\r\n"
                          "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:李四\r\nCATEGORIES:客户/北京客户\r\nEND:VCARD\r\n"
                          "BEGIN:VCARD\r\nVERSION:3.0\r\nTEL:10086\r\nEND:VCARD\r\n";

TEST_F(VCardImportPreviewTest, ListsCardsMatchesAndProblemsThenSkipsOrUpdatesTheMatches) {
    for (const char* choice : {"rbSkip", "rbUpdate"}) {
        SCOPED_TRACE(choice);
        // Each pass starts again from a single stored card, number 7, whose mobile is the phone's
        // number without the country code and separators.
        dm.conn.exec(QStringLiteral("delete from NameCard"));
        addCard({{QStringLiteral("ID"), 7},
                 {QStringLiteral("Name"), QStringLiteral("张三")},
                 {QStringLiteral("Company"), QStringLiteral("旧公司")},
                 {QStringLiteral("Mobile"), QStringLiteral("13800138000")}});
        MessageBoxes::clearShown();
        open({write("phone.vcf", kPhone)});

        // The nameless card is not among the two cards found; it is counted as the one problem.
        EXPECT_EQ(the<QLabel>("lblSummary")->text(),
                  QStringLiteral("共找到2张名片：新名片1张，与已有名片相同1张；发现1个问题。"));
        EXPECT_EQ(cell(0, 2), QStringLiteral("张三"));
        EXPECT_EQ(cell(0, 6), QStringLiteral("已有名片7：姓名和电话、手机或Email相同"));
        EXPECT_EQ(cell(1, 5), QStringLiteral("客户/北京客户"));
        EXPECT_EQ(cell(1, 6), QStringLiteral("新名片"));
        auto* problems = the<QTableWidget>("tblProblems");
        ASSERT_EQ(problems->rowCount(), 1);
        EXPECT_EQ(problems->item(0, 0)->text(), QStringLiteral("phone.vcf"));
        EXPECT_EQ(problems->item(0, 1)->text(), QStringLiteral("12"));
        EXPECT_EQ(cards(), 1); // nothing stored by looking

        the<QRadioButton>(choice)->setChecked(true);
        the<QPushButton>("btnImport")->click();
        EXPECT_EQ(window->result(), QDialog::Accepted);
        // Both choices add 李四 next to card 7; the nameless card is never stored.
        EXPECT_EQ(cards(), 2);
        const bool update = QLatin1String(choice) == QLatin1String("rbUpdate");
        // Only updating replaces the company with the phone's 新公司.
        EXPECT_EQ(card(7).value(QStringLiteral("Company")).toString(),
                  update ? QStringLiteral("新公司") : QStringLiteral("旧公司"));
        EXPECT_EQ(test::oneBoxShown().text,
                  update ? QStringLiteral("导入完成：新增1张名片，更新1张，跳过0张。")
                         : QStringLiteral("导入完成：新增1张名片，更新0张，跳过1张。"));
    }
}

TEST_F(VCardImportPreviewTest, AFileThatIsNoVCardNamesFileAndLineAndNothingCanBeStored) {
    const QString good = write("good.vcf", kPhone);
    // The second file opens a card and never ends it.
    const QString broken = write("broken.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:王五\r\n");
    open({good, broken});
    EXPECT_FALSE(the<QPushButton>("btnImport")->isEnabled());
    EXPECT_TRUE(the<QLabel>("lblRefused")->text().startsWith(QStringLiteral("文件broken.vcf第1行：")))
        << qPrintable(the<QLabel>("lblRefused")->text());
    // QPushButton::click does nothing on a disabled button, so the database must stay untouched.
    the<QPushButton>("btnImport")->click();
    the<QPushButton>("btnCancel")->click();
    EXPECT_EQ(window->result(), QDialog::Rejected);
    // Even the cards of good.vcf stay out.
    expectNothingStored();
}

// The threads of this process.
qsizetype threadCount() {
    // On Linux, each entry under /proc/self/task is one thread of the process.
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

TEST_F(VCardImportPreviewTest, CancelWhileTheFilesAreReadEndsTheReadAndStoresNothing) {
    QByteArray many;
    constexpr int kCards = 100000;
    for (int i = 0; i < kCards; ++i)
        many += QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:名片%1\r\nTEL;TYPE=CELL:139%2\r\n"
                               "CATEGORIES:客户\r\nEND:VCARD\r\n")
                    .arg(i)
                    .arg(i, 8, 10, QLatin1Char('0'))
                    .toUtf8();
    const QString file = write("many.vcf", many);
    dm.cardText.waitForReading();
    // Taken before the dialog exists, as the count the process must return to after cancelling.
    const qsizetype threads = threadCount();

    startReading({file});
    // The window answers while the files are read: it shows how far the read has come.
    ASSERT_TRUE(QTest::qWaitFor([this] { return the<QProgressBar>("ProBar1")->value() > 0; }, 20000));
    EXPECT_TRUE(window->isReading());
    EXPECT_TRUE(the<QLabel>("lblSummary")->text().startsWith(QStringLiteral("正在读取文件，已找到")))
        << qPrintable(the<QLabel>("lblSummary")->text());
    // Import stays disabled until the read has finished.
    EXPECT_FALSE(the<QPushButton>("btnImport")->isEnabled());

    the<QPushButton>("btnCancel")->click();
    EXPECT_EQ(window->result(), QDialog::Rejected);
    // By the time the click returns, the read has already been stopped.
    EXPECT_FALSE(window->isReading());
    // The reading thread must end, which shows as the thread count falling back to the earlier
    // count within 2 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return threadCount() == threads; }, 2000))
        << threadCount() << " threads, " << threads << " before";
    QTest::qWait(50); // anything the reading thread might still have posted
    expectNothingStored();
}

TEST_F(VCardImportPreviewTest, CancelStoresNothing) {
    // Cancelling after a finished read stores nothing either.
    open({write("phone.vcf", kPhone)});
    the<QPushButton>("btnCancel")->click();
    expectNothingStored();
}

} // namespace
