#pragma once

#include <QLocale>

namespace zanvoro {

// The toolkit's own words (the buttons of message boxes, the file dialogs) in the language of the
// desktop: the toolkit's translations for the locale, where the system has them. The program's
// own texts are Chinese already and are not translated.
class AppTranslations {
public:
    // False when the system holds no translation for that locale (English then stays).
    static bool install(const QLocale& locale);
    static void remove();
};

} // namespace zanvoro
