#pragma once

#include "CardRecord.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace zanvoro::cardscan {

// The languages a test card is printed in.
enum class CardLanguage { Chinese, English, Both };
// How a test card is laid out.
enum class CardLayout { Classic, Centred, TwoColumns, Vertical };

// What is printed on one made-up business card, and the card the reading should give of it.
struct TestCardContent {
    CardLanguage language = CardLanguage::Chinese;
    CardLayout layout = CardLayout::Classic;
    bool qrCode = false;
    // The QR code printed at the layout's own size however many modules it has, as on a card whose
    // designer squeezed a long vCard into a corner (the test set never does so; a test may).
    bool squeezedCode = false;

    // The fields as printed (the number forms vary) ...
    QString name, post, company, address;
    QString telephoneLine, mobileLine, faxLine, emailLine, webLine, zipLine;
    // ... the English block of a card in both languages, one line each (name, title, company, address)
    QStringList englishBlock;
    // ... and the card the reading should give (the English block in its remark).
    CardRecord expected;

    // A card from a seed: the same seed always gives the same card.
    static TestCardContent make(std::uint32_t seed, CardLanguage language, CardLayout layout, bool qrCode);
};

} // namespace zanvoro::cardscan
