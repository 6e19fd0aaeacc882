/*
 * Converts between QString and GBK bytes, building a fresh stateless encoder or decoder on every
 * call so nothing carries over between calls.
 */
#include "AnsiCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace zanvoro {

QByteArray AnsiCodec::encode(const QString& text) {
    QStringEncoder encoder("GBK", QStringConverter::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    return bytes;
}

QString AnsiCodec::decode(const QByteArray& bytes) {
    QStringDecoder decoder("GBK", QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    return text;
}

} // namespace zanvoro
