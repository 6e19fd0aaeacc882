/*
 * Turns the byte-level cards of VCardByteReader into VCard values with QString text, one card per
 * call to next(). The single VCardBytes buffer m_card is refilled on each call, so everything
 * taken from it is made into text before next() returns. Short names, groups and parameter texts
 * go through shared(), whose map lives as long as the reader.
 */
#include "VCardReader.h"

namespace zanvoro {

VCardReader::VCardReader(QIODevice& device, QString source)
    : m_reader(device, std::move(source)) {}

std::optional<VCard> VCardReader::next() {
    if (!m_reader.next(m_card))
        return std::nullopt;
    VCard card;
    card.version = m_card.version;
    card.line = m_card.line;
    card.properties.reserve(qsizetype(m_card.properties.size()));
    for (const VCardBytes::Property& read : m_card.properties) {
        VCardProperty property;
        if (read.group.size > 0)
            property.group = shared(m_card.view(read.group));
        property.name = shared(m_card.view(read.name));
        for (qsizetype p = 0; p < read.parameterCount; ++p) {
            // Parameters and their values sit in flat arrays of the card: a property's own run
            // starts at firstParameter, a parameter's values at firstValue.
            const VCardBytes::Parameter& parameter = m_card.parameters[std::size_t(read.firstParameter + p)];
            VCardParameter named;
            named.name = shared(m_card.view(parameter.name));
            for (qsizetype v = 0; v < parameter.valueCount; ++v)
                named.values.append(
                    shared(m_card.view(m_card.values[std::size_t(parameter.firstValue + v)])));
            property.parameters.append(std::move(named));
        }
        // A binary value gets no text; only the binary flag tells it apart from an empty one.
        if (!read.binary)
            property.value = QString::fromUtf8(m_card.view(read.value));
        property.binary = read.binary;
        property.line = read.line;
        property.version = card.version;
        card.properties.append(std::move(property));
    }
    return card;
}

QString VCardReader::shared(QByteArrayView utf8) {
    // Names, groups and parameters repeat on every card: each is made once. Long or many different
    // texts are not kept, so memory stays bounded whatever the file holds.
    constexpr qsizetype kLongest = 40;
    constexpr std::size_t kMost = 4096;
    if (utf8.size() > kLongest)
        return QString::fromUtf8(utf8);
    const std::string_view key(utf8.data(), std::size_t(utf8.size()));
    if (const auto found = m_shared.find(key); found != m_shared.end())
        return found->second;
    QString text = QString::fromUtf8(utf8);
    // Once 4096 texts are kept, new ones are still returned but not stored, so later cards convert
    // them again.
    if (m_shared.size() < kMost)
        m_shared.emplace(std::string(key), text);
    return text;
}

} // namespace zanvoro
