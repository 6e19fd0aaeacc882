#pragma once

#include "TestCardContent.h"

#include <QImage>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace zanvoro::cardscan {

// The set of test cards on disk: for card n, "card-n-clean.png" (the 300 dpi scan), "card-n-photo.jpg"
// (its camera-like copy) and "card-n.json" (what it shows and the card the reading should give).
class TestCardSet {
public:
    // The kind of card n: every layout with every language it is printed in (a card set top to
    // bottom in Chinese only), a QR code on every fourth card that is not set top to bottom.
    static TestCardContent card(int number);
    // The clean 300 dpi scan of card n.
    static QImage clean(int number);
    // Draws card n and its copy into the folder; false when a file cannot be written.
    static bool write(const QString& folder, int number);
    // The same for card n changed by a test (its drawing and copy chosen by n's seeds as ever).
    static bool write(const QString& folder, int number, const TestCardContent& content);

    static QString cleanPath(const QString& folder, int number);
    static QString photoPath(const QString& folder, int number);
    static QString truthPath(const QString& folder, int number);

    static QJsonObject toJson(const TestCardContent& card);
    // The card a truth file names, with its layout, language and QR code; none when unreadable.
    static std::optional<TestCardContent> read(const QString& truthFile);

    static QString layoutName(CardLayout layout);
    static QString languageName(CardLanguage language);
};

} // namespace zanvoro::cardscan
