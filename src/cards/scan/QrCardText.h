#pragma once

#include "CardRecord.h"

#include <QByteArray>
#include <optional>

namespace zanvoro {

// The card a QR code holds: a vCard (2.1, 3.0, 4.0) or a MECARD, in UTF-8 or GB18030. Fields the
// code does not have are empty; other codes (a web address, plain text) hold no card.
class QrCardText {
public:
    static std::optional<CardRecord> card(const QByteArray& bytes);

private:
    static std::optional<CardRecord> fromVCard(const QByteArray& bytes);
    static std::optional<CardRecord> fromMeCard(const QString& text);
};

} // namespace zanvoro
