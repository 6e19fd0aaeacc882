// A class path as one text: any class name comes back whole, and a path written before names could
// hold "/" or "\" reads as it did.
#include "ClassPath.h"

#include <gtest/gtest.h>

using namespace zanvoro;

TEST(ClassPath, AnyNamesComeBackWholeAndPlainPathsAreWrittenAsTheyAlwaysWere) {
    struct Case {
        QStringList names;
        QByteArray written;
    };
    const Case cases[] = {
        {{}, ""},
        {{QStringLiteral("客户"), QStringLiteral("北京客户")}, "客户/北京客户"},
        {{QStringLiteral("e\\f"), QStringLiteral("a;b,c")}, "e\\f/a;b,c"},
        {{QStringLiteral("华东/上海")}, "华东\\/上海"},
        {{QStringLiteral("/"), QStringLiteral("//")}, "\\//\\/\\/"},
        {{QStringLiteral("尾\\"), QStringLiteral("\\")}, "尾\\\\/\\\\"},
        {{QStringLiteral("a\\\\b"), QStringLiteral("a\\/b")}, "a\\\\\\b/a\\\\\\/b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written.toStdString());
        EXPECT_EQ(ClassPath::join(c.names), c.written);
        EXPECT_EQ(ClassPath::split(c.written), c.names);
        EXPECT_EQ(ClassPath::last(c.written), c.names.isEmpty() ? QByteArray() : c.names.last().toUtf8());
    }
}
