/*
 * Installs the Chinese translations for a Chinese locale and checks the toolkit's standard button
 * texts, then removes them and expects the English texts again.
 */
#include "AppTranslations.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace zanvoro;

TEST(AppTranslations, AChineseDesktopGetsTheToolkitsWordsInChinese) {
    ASSERT_TRUE(AppTranslations::install(QLocale(QLocale::Chinese, QLocale::China)));
    QMessageBox box(QMessageBox::Question, QStringLiteral("提示"), QStringLiteral("?"),
                    QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));

    // Boxes made after remove() get the untranslated words, and the '&' mnemonic marker is
    // stripped before comparing.
    AppTranslations::remove();
    QMessageBox english(QMessageBox::Question, QStringLiteral("提示"), QStringLiteral("?"), QMessageBox::Ok);
    EXPECT_EQ(english.button(QMessageBox::Ok)->text().remove(QLatin1Char('&')), QStringLiteral("OK"));
}
