/*
 * Helpers for the card tests: a path under the folder ZANVORO_CARDS_DATA names, and every vCard
 * read from bytes or from such a file. Both readers call VCardReader::next until it returns an
 * empty optional, keeping the cards in order.
 */
#pragma once

#include "CardRecord.h"
#include "VCard.h"
#include "VCardReader.h"
#include "VCardVersion.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

namespace zanvoro::test {

inline QString cardsData(const char* name) {
    return QStringLiteral(ZANVORO_CARDS_DATA "/") + QString::fromUtf8(name);
}

// Every vCard of some bytes.
inline QList<VCard> readAll(const QByteArray& bytes) {
    // QBuffer needs a non-const QByteArray, so the reader works on a copy.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    VCardReader reader(buffer);
    QList<VCard> cards;
    while (std::optional<VCard> card = reader.next())
        cards.append(std::move(*card));
    return cards;
}

inline QList<VCard> readFile(const char* name) {
    QFile file(cardsData(name));
    file.open(QIODevice::ReadOnly);
    VCardReader reader(file, QString::fromUtf8(name));
    QList<VCard> cards;
    while (std::optional<VCard> card = reader.next())
        cards.append(std::move(*card));
    return cards;
}

} // namespace zanvoro::test
