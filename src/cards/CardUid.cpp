/*
 * Derives a card's UID as a version-5 UUID from a fixed namespace, the database identity, and "/"
 * with the card number in decimal. It formats the result as a lower-case "urn:uuid:" text.
 * normalised brings any UID to that form without the prefix, so UIDs can be compared.
 */
#include "CardUid.h"

#include <QCryptographicHash>
#include <QUuid>
#include <cstring>

namespace zanvoro {
namespace {

const QUuid kNamespace(QStringLiteral("d07f2164-ce29-4c6f-9893-39a7a89aeba5"));
const QString kPrefix = QStringLiteral("urn:uuid:");

} // namespace

QString CardUid::of(const QString& databaseIdentity, int cardId) {
    return QString::fromLatin1(utf8Of(databaseIdentity.toUtf8(), cardId));
}

QByteArray CardUid::utf8Of(QByteArrayView databaseIdentity, qint64 cardId) {
    // A version-5 UUID as RFC 4122 makes it: SHA-1 of the namespace and the name, the version in
    // the high bits of octet 6, the variant in those of octet 8.
    static const QByteArray space = kNamespace.toRfc4122();
    // One hash object per thread, reset on each call, so threads never share its state.
    thread_local QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.reset();
    hash.addData(space);
    hash.addData(databaseIdentity);
    // "/" and the number's decimal digits.
    char digits[24];
    char* start = digits + sizeof digits;
    // Negating in unsigned arithmetic keeps the lowest qint64 from overflowing.
    unsigned long long rest =
        cardId < 0 ? 0ULL - static_cast<unsigned long long>(cardId) : static_cast<unsigned long long>(cardId);
    do {
        *--start = char('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (cardId < 0)
        *--start = '-';
    *--start = '/';
    hash.addData(QByteArrayView(start, digits + sizeof digits - start));
    const QByteArrayView digest = hash.resultView();
    unsigned char octets[16];
    // Only the first 16 of SHA-1's 20 bytes are used.
    std::memcpy(octets, digest.data(), 16);
    octets[6] = static_cast<unsigned char>((octets[6] & 0x0F) | 0x50);
    octets[8] = static_cast<unsigned char>((octets[8] & 0x3F) | 0x80);
    static constexpr char kHex[] = "0123456789abcdef";
    QByteArray uid = kPrefix.toLatin1();
    uid.reserve(uid.size() + 36);
    for (int i = 0; i < 16; ++i) {
        // Dashes before octets 4, 6, 8 and 10 give the 8-4-4-4-12 layout.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            uid.append('-');
        uid.append(kHex[octets[i] >> 4]).append(kHex[octets[i] & 0x0F]);
    }
    return uid;
}

QString CardUid::normalised(const QString& uid) {
    // Lowering first lets an upper-case prefix match too.
    QString text = uid.trimmed().toLower();
    if (text.startsWith(kPrefix))
        text.remove(0, kPrefix.size());
    return text;
}

} // namespace zanvoro
