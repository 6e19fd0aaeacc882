#pragma once

#include <QByteArrayView>
#include <QHashFunctions>
#include <array>
#include <cstdint>
#include <vector>

namespace zanvoro {

// A key that finds the same card twice, as the import compares them: a 128-bit hash of the key's
// UTF-8 text (two independent hashes), so a key costs 16 bytes whatever its text; two different
// keys share a hash once in about 10^38 pairs. The texts are those ContactKey and CardUid give,
// made on the bytes where the text is plain (ASCII and the common Chinese characters) and through
// them otherwise, so both ways give the same key.
struct MatchKey {
    std::uint64_t first = 0;
    std::uint64_t second = 0;

    bool operator==(const MatchKey&) const = default;

    static MatchKey of(QByteArrayView text);

    // ContactKey::name; a zero key for a name that gives none.
    static MatchKey name(QByteArrayView utf8);
    // ContactKey::keys of a card with this name, telephone, mobile and e-mail (at most three), into
    // `keys`.
    static void contacts(QByteArrayView name, QByteArrayView telephone, QByteArrayView mobile,
                         QByteArrayView email, std::vector<MatchKey>& keys);
    // Every field the same: each field that holds something (not blank, not "无"), line breaks of
    // either kind alike; in CardRecord::textColumns() order.
    static MatchKey same(const std::array<QByteArrayView, 11>& fields);
    // CardUid::normalised; a zero key for no UID.
    static MatchKey uid(QByteArrayView utf8);

    bool isNull() const { return first == 0 && second == 0; }
};

inline std::size_t qHash(const MatchKey& key, std::size_t seed = 0) noexcept {
    return std::size_t(key.first) ^ seed;
}

} // namespace zanvoro
