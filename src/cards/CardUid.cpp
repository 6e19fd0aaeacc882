#include "CardUid.h"

#include <QUuid>

namespace zanvoro {
namespace {

const QUuid kNamespace(QStringLiteral("d07f2164-ce29-4c6f-9893-39a7a89aeba5"));
const QString kPrefix = QStringLiteral("urn:uuid:");

} // namespace

QString CardUid::of(const QString& databaseIdentity, int cardId) {
    const QByteArray name = databaseIdentity.toUtf8() + '/' + QByteArray::number(cardId);
    return kPrefix + QUuid::createUuidV5(kNamespace, name).toString(QUuid::WithoutBraces);
}

QString CardUid::normalised(const QString& uid) {
    QString text = uid.trimmed().toLower();
    if (text.startsWith(kPrefix))
        text.remove(0, kPrefix.size());
    return text;
}

} // namespace zanvoro
