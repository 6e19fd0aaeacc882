#pragma once

#include <QByteArray>
#include <QString>

namespace zanvoro {

// Text files the program writes use the Chinese ANSI code page (GBK, code page 936), without a
// byte-order mark. Characters GBK cannot hold become '?'.
class AnsiCodec {
public:
    static QByteArray encode(const QString& text);
    static QString decode(const QByteArray& bytes);
};

} // namespace zanvoro
