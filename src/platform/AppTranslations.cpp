/*
 * Loads the toolkit's qtbase translation for a locale and keeps at most one installed at a time.
 * It is held in a function-local static so that remove() can uninstall it and free it.
 */
#include "AppTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace zanvoro {
namespace {

std::unique_ptr<QTranslator>& installed() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

} // namespace

bool AppTranslations::install(const QLocale& locale) {
    // Removing first means a failed load leaves no translator installed, rather than the previous
    // one.
    remove();
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    // Ownership passes to the static only after installation; the application keeps just the raw
    // pointer, so remove() uninstalls the translator before reset() frees it.
    installed() = std::move(translator);
    return true;
}

void AppTranslations::remove() {
    if (installed()) {
        QCoreApplication::removeTranslator(installed().get());
        installed().reset();
    }
}

} // namespace zanvoro
