#pragma once

#include "VCard.h"
#include "VCardByteReader.h"

#include <QIODevice>
#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zanvoro {

// Reads the vCards of a file one at a time as VCards, their values as text: VCardByteReader's
// cards (which see for what is read and what is refused) with every value made a text. The texts
// of names, groups and parameters, which repeat on every card, are made once and shared.
class VCardReader {
public:
    // `source` names the file in messages (may be empty).
    explicit VCardReader(QIODevice& device, QString source = {});

    // The next card, or none at the end of the file. A file without any card is not a vCard file.
    std::optional<VCard> next();

private:
    // The text of a short name or parameter, made once and shared by every line that has it.
    QString shared(QByteArrayView utf8);

    VCardByteReader m_reader;
    VCardBytes m_card;

    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> m_shared;
};

} // namespace zanvoro
