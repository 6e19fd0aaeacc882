/*
 * Checks that StatementShape::parse marks a statement as keyed only when it reads whole rows from
 * a single table, and that it then reports that table's name. Each ShapeCase is one statement, its
 * expected verdict, and, for keyed ones, the expected table.
 */
#include "StatementShape.h"

#include <gtest/gtest.h>

using namespace zanvoro;

// The table field is compared only when the parse says keyed, so unkeyed cases carry an empty
// name.
struct ShapeCase {
    const char* sql;
    bool keyed;
    const char* table;
};

class StatementShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(StatementShapes, AOneTableQueryIsReadByKeys) {
    const StatementShape shape = StatementShape::parse(QString::fromUtf8(GetParam().sql));
    EXPECT_EQ(shape.keyed, GetParam().keyed) << GetParam().sql;
    if (shape.keyed) {
        // The name is expected exactly as the statement spells it, so "namecard" stays lower case.
        EXPECT_EQ(shape.table, QString::fromUtf8(GetParam().table));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Statements, StatementShapes,
    ::testing::Values(
        ShapeCase{"select * from NameCard order by ID", true, "NameCard"},
        ShapeCase{"SELECT * FROM namecard WHERE Name Like :text Order By ID", true, "namecard"},
        ShapeCase{"select * from Zip where 地区名称 like '%市%'", true, "Zip"},
        ShapeCase{
            "select * from NameCard where Class in (with recursive s(k) as (select 1 union select ID from "
            "ClassSet join s on PID = s.k) select k from s) order by ID",
            true, "NameCard"},
        ShapeCase{"select * from NameCard where Name = 'a union b'", true, "NameCard"},
        ShapeCase{"select count(*) as n from NameCard", false, ""},
        ShapeCase{"select * from NameCard, NoteCard", false, ""},
        ShapeCase{"select * from NameCard join NoteCard on Card_ID = ID", false, ""},
        ShapeCase{"select * from NameCard group by Class", false, ""},
        ShapeCase{"select * from NameCard limit 5", false, ""},
        ShapeCase{"pragma table_info(NameCard)", false, ""}));
