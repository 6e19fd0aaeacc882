#include "ClassTreeFixture.h"

#include "TNodeData.h"
#include "TreeFillNotifier.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QTreeWidgetItemIterator>

namespace zanvoro::test {
namespace {

QString shapeOf(const QTreeWidgetItem* item) {
    const TNodeData data = TNodeData::of(item);
    QString text = data.NodeText + QLatin1Char(':') + QString::number(data.NodeID);
    if (item->childCount() == 0)
        return text;
    QStringList children;
    for (int i = 0; i < item->childCount(); ++i)
        children.append(shapeOf(item->child(i)));
    return text + QLatin1Char('(') + children.join(QLatin1Char(',')) + QLatin1Char(')');
}

} // namespace

const QString ClassTreeFixture::kRoot = QStringLiteral("所有名片");

ClassTreeFixture::ClassTreeFixture()
    : connection(dir.makeCardDatabase())
    , utils(&tree, connection, QStringLiteral("ClassSet"), QStringLiteral("ID"), QStringLiteral("PID"),
            QStringLiteral("Name"), kRoot) {}

void ClassTreeFixture::addClasses(const QList<ClassRow>& rows) {
    QSqlDatabase db = connection.database();
    db.transaction();
    for (const ClassRow& row : rows)
        connection.exec(QStringLiteral("insert into ClassSet (ID, PID, Name) values (:ID, :PID, :Name)"),
                        {{QStringLiteral("ID"), row.id},
                         {QStringLiteral("PID"), row.parent},
                         {QStringLiteral("Name"), row.name}});
    db.commit();
}

void ClassTreeFixture::addCards(const QVariantList& classes) {
    QSqlDatabase db = connection.database();
    db.transaction();
    for (const QVariant& value : classes)
        connection.exec(QStringLiteral("insert into NameCard (Name, Class) values ('card', :Class)"),
                        {{QStringLiteral("Class"), value}});
    db.commit();
}

void ClassTreeFixture::run(const QString& sql) {
    connection.exec(sql);
}

QVariant ClassTreeFixture::scalar(const QString& sql) {
    QSqlQuery query(connection.database());
    EXPECT_TRUE(query.exec(sql) && query.next()) << sql.toStdString();
    return query.value(0);
}

QStringList ClassTreeFixture::classRows() {
    QSqlQuery query(connection.database());
    EXPECT_TRUE(query.exec(QStringLiteral("select ID, PID, Name from ClassSet order by ID")));
    QStringList rows;
    while (query.next())
        rows.append(query.value(0).toString() + QLatin1Char('/') + query.value(1).toString() +
                    QLatin1Char('/') + query.value(2).toString());
    return rows;
}

void ClassTreeFixture::fill() {
    QSignalSpy filled(utils.FillNotifier(), &TreeFillNotifier::treeFilled);
    utils.FillTree();
    ASSERT_TRUE(filled.wait(20000));
}

QTreeWidgetItem* ClassTreeFixture::node(int id) {
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        if (TNodeData::of(*it).NodeID == id)
            return *it;
    return nullptr;
}

QString ClassTreeFixture::shape() const {
    QStringList top;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        top.append(shapeOf(tree.topLevelItem(i)));
    return top.join(QLatin1Char(';'));
}

bool ClassTreeFixture::allExpanded(const QTreeWidgetItem* item) {
    if (item->childCount() > 0 && !item->isExpanded())
        return false;
    for (int i = 0; i < item->childCount(); ++i)
        if (!allExpanded(item->child(i)))
            return false;
    return true;
}

} // namespace zanvoro::test
