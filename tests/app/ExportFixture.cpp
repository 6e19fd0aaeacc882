/*
 * Builds the export tests' data and window: a fresh database with one extra class and three cards
 * whose fields stress export formats, then a main window shown past the login. SetUp writes all
 * rows before the window is constructed. addCard gives a card the root class when it names none.
 * gridCells reads the grid's model in the header's visual order, skipping hidden sections, so
 * expectations follow any column a test moves or hides.
 */
#include "ExportFixture.h"

#include "Controls.h"
#include "DBGrid.h"
#include "DatabaseRows.h"
#include "MainWindowFixture.h"
#include "MessageBoxes.h"

#include <QHeaderView>

namespace zanvoro::test {
namespace {

// An address of `characters` characters, Chinese with a character outside the BMP (four bytes
// in GB18030) every 50th.
QString longAddress(int characters) {
    // The i % 50 test puts the four-byte character at i = 0, 50, 100 and so on, so 300 steps hold
    // six of them. Every other step takes the street's character at i modulo its length.
    const QString street = QStringLiteral("广东省深圳市南山区科技园北区高新技术产业园第");
    QString address;
    for (int i = 0; i < characters; ++i)
        address += i % 50 == 0 ? QStringLiteral("𠀀") : QString(street.at(i % street.size()));
    return address;
}

} // namespace

void ExportFixture::SetUp() {
    dm.DataModuleCreate();
    // The V1.0 upgrade has been offered before.
    dm.conn.exec(QStringLiteral("update UserName set Regchk = 0"));
    // Class 1 hangs under the root (0); 李四's card points at it.
    dm.conn.exec(QStringLiteral("insert into ClassSet values (1, 0, '客户')"));
    // Card 1 stores an empty Fax. Fields left out of a card, such as 李四's Telephone, stay null,
    // which the XLS test expects as a blank cell.
    addCard({{QStringLiteral("ID"), 1},
             {QStringLiteral("Name"), QStringLiteral("张三")},
             {QStringLiteral("Company"), QStringLiteral("\"大地\"公司 R&D <北京> 分部")},
             {QStringLiteral("Telephone"), QStringLiteral("010-62345678")},
             {QStringLiteral("Mobile"), QStringLiteral("13800138000")},
             {QStringLiteral("Fax"), QString(QLatin1String(""))},
             {QStringLiteral("Email"), QStringLiteral("zhang@example.com")},
             {QStringLiteral("Zip"), QStringLiteral("010020")},
             {QStringLiteral("Http"), QStringLiteral("http://www.example.com/?a=1&b=2")},
             {QStringLiteral("Address"), QStringLiteral("北京市\t海淀区\n中关村大街1号")}});
    addCard({{QStringLiteral("ID"), 2},
             {QStringLiteral("Name"), QStringLiteral("李四")},
             {QStringLiteral("Post"), QStringLiteral("&amp;")},
             {QStringLiteral("Company"), QStringLiteral("&; <imes; >rsim; \"x\";")},
             {QStringLiteral("Zip"), QStringLiteral("000123")},
             {QStringLiteral("Address"), longAddress(300)},
             {QStringLiteral("Class"), 1},
             {QStringLiteral("ClassName"), QStringLiteral("客户")}});
    addCard({{QStringLiteral("ID"), 3},
             {QStringLiteral("Name"), QStringLiteral("O'Brien")},
             {QStringLiteral("Post"), QStringLiteral("  经理 ")},
             {QStringLiteral("Company"), QStringLiteral("Quote \"in\" middle; 无")},
             {QStringLiteral("Fax"), QStringLiteral("𠀀𪚥 가À")},
             {QStringLiteral("Address"), longAddress(3000)}});
    MessageBoxes::clearShown();

    main = std::make_unique<TfrmMain>(dm);
    // An ASSERT in SetUp stops the test before its body runs when the window did not open.
    ASSERT_TRUE(showPastTheLogin(*main));
}

DBGrid* ExportFixture::cardGrid() const {
    return control<DBGrid>(main.get(), "DBGrid1");
}

void ExportFixture::TearDown() {
    main.reset();
}

void ExportFixture::addCard(QVariantMap columns) {
    // The default applies only when Class is absent. A card that names a Class must also bring its
    // own ClassName.
    if (!columns.contains(QStringLiteral("Class"))) {
        columns.insert(QStringLiteral("Class"), 0);
        columns.insert(QStringLiteral("ClassName"), QStringLiteral("所有名片"));
    }
    DatabaseRows::addCard(dm.conn, columns);
}

QList<QStringList> ExportFixture::gridCells() const {
    const QAbstractItemModel* model = cardGrid()->model();
    const QHeaderView* header = cardGrid()->horizontalHeader();
    // Maps each visual position to its logical column, skipping hidden sections; after
    // moveSection(7, 0), logical 7 comes first.
    QList<int> columns;
    for (int visual = 0; visual < header->count(); ++visual)
        if (!header->isSectionHidden(header->logicalIndex(visual)))
            columns.append(header->logicalIndex(visual));
    QList<QStringList> cells;
    QStringList titles;
    for (const int column : columns)
        titles.append(model->headerData(column, Qt::Horizontal).toString());
    cells.append(titles);
    // Every row of the model follows the title row; a null value becomes an empty string through
    // toString.
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList line;
        for (const int column : columns)
            line.append(model->index(row, column).data().toString());
        cells.append(line);
    }
    return cells;
}

} // namespace zanvoro::test
