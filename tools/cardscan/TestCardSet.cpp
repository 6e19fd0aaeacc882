/*
 * Turns a card number into one test card and its three files. card picks the layout and language
 * from a cycle of ten kinds and seeds the content from the number. pictureSeed seeds both the
 * painter and the camera-like copy, so card n comes out the same on every run. write saves the
 * clean PNG, then the JPEG copy, then the JSON truth, and stops at the first step that fails. read
 * turns that JSON back into layout, language, QR flag and expected text, matching the names that
 * toJson wrote through layoutName and languageName.
 */
#include "TestCardSet.h"

#include "CameraLook.h"
#include "TestCardPainter.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace zanvoro::cardscan {
namespace {

struct Kind {
    CardLayout layout;
    CardLanguage language;
};

// The kinds are taken in turn by card number, so card 12 takes entry 2: two columns in both
// languages. Vertical appears only once, and only in Chinese.
const Kind kKinds[] = {
    {CardLayout::Classic, CardLanguage::Chinese}, {CardLayout::Centred, CardLanguage::English},
    {CardLayout::TwoColumns, CardLanguage::Both}, {CardLayout::Vertical, CardLanguage::Chinese},
    {CardLayout::Centred, CardLanguage::Chinese}, {CardLayout::TwoColumns, CardLanguage::English},
    {CardLayout::Classic, CardLanguage::Both},    {CardLayout::TwoColumns, CardLanguage::Chinese},
    {CardLayout::Classic, CardLanguage::English}, {CardLayout::Centred, CardLanguage::Both},
};

QString numbered(const QString& folder, int number, const char* ending) {
    return QDir(folder).filePath(
        QStringLiteral("card-%1%2").arg(number, 4, 10, QLatin1Char('0')).arg(QLatin1String(ending)));
}

// The seed of card n's drawing and of its camera-like copy.
std::uint32_t pictureSeed(int number) {
    // Card 2 gets 2 * 104729 + 3 = 209461. The arithmetic is unsigned, so large numbers wrap
    // without error. The content seed in card uses its own multiplier and offset.
    return static_cast<std::uint32_t>(number) * 104729u + 3u;
}

} // namespace

TestCardContent TestCardSet::card(int number) {
    // A negative number still gives an index in range, because the cast to size_t wraps before the
    // modulo.
    const Kind& kind = kKinds[static_cast<std::size_t>(number) % std::size(kKinds)];
    // number % 4 == 3 asks for a QR code on cards 3, 7, 11 and so on. Card 3 lands on the vertical
    // kind, whose drawing places no code.
    return TestCardContent::make(static_cast<std::uint32_t>(number) * 7919u + 17u, kind.language, kind.layout,
                                 number % 4 == 3);
}

QImage TestCardSet::clean(int number) {
    return TestCardPainter::paint(card(number), pictureSeed(number));
}

bool TestCardSet::write(const QString& folder, int number) {
    return write(folder, number, card(number));
}

bool TestCardSet::write(const QString& folder, int number, const TestCardContent& content) {
    // The content is drawn with card n's picture seed even when a test has changed it, so the
    // face, sizes and camera look stay those of n.
    const QImage scan = TestCardPainter::paint(content, pictureSeed(number));
    if (!scan.save(cleanPath(folder, number), "PNG"))
        return false;
    // The copy is made from the scan in memory, not reread from the PNG, and saved as a JPEG at
    // quality 95.
    if (!CameraLook::photograph(scan, pictureSeed(number)).save(photoPath(folder, number), "JPG", 95))
        return false;
    QFile truth(truthPath(folder, number));
    if (!truth.open(QIODevice::WriteOnly))
        return false;
    // Success needs at least one byte written. If a later step fails, the files already written
    // for this number are left in place.
    return truth.write(QJsonDocument(toJson(content)).toJson()) > 0;
}

QString TestCardSet::cleanPath(const QString& folder, int number) {
    return numbered(folder, number, "-clean.png");
}

QString TestCardSet::photoPath(const QString& folder, int number) {
    return numbered(folder, number, "-photo.jpg");
}

QString TestCardSet::truthPath(const QString& folder, int number) {
    return numbered(folder, number, ".json");
}

QJsonObject TestCardSet::toJson(const TestCardContent& card) {
    QJsonObject fields;
    // Only the expected card's text columns are stored, through member pointers. The printed
    // lines, the English block and squeezedCode are not saved, so read gives them back empty or at
    // their defaults.
    for (const CardRecord::Column& column : CardRecord::textColumns())
        fields.insert(QString::fromLatin1(column.name), card.expected.*column.field);
    return {{QStringLiteral("layout"), layoutName(card.layout)},
            {QStringLiteral("language"), languageName(card.language)},
            {QStringLiteral("qr"), card.qrCode},
            {QStringLiteral("fields"), fields}};
}

std::optional<TestCardContent> TestCardSet::read(const QString& truthFile) {
    QFile file(truthFile);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Malformed JSON, or a top level that is not an object, gives an empty object, which is
    // treated as unreadable.
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    if (object.isEmpty())
        return std::nullopt;
    TestCardContent card;
    // An unknown or missing name leaves the struct's default, classic. Language falls back to
    // Chinese the same way.
    for (CardLayout layout :
         {CardLayout::Classic, CardLayout::Centred, CardLayout::TwoColumns, CardLayout::Vertical})
        if (layoutName(layout) == object.value(QStringLiteral("layout")).toString())
            card.layout = layout;
    for (CardLanguage language : {CardLanguage::Chinese, CardLanguage::English, CardLanguage::Both})
        if (languageName(language) == object.value(QStringLiteral("language")).toString())
            card.language = language;
    // A missing or non-boolean qr value reads as false.
    card.qrCode = object.value(QStringLiteral("qr")).toBool();
    const QJsonObject fields = object.value(QStringLiteral("fields")).toObject();
    for (const CardRecord::Column& column : CardRecord::textColumns())
        card.expected.*column.field = fields.value(QString::fromLatin1(column.name)).toString();
    return card;
}

QString TestCardSet::layoutName(CardLayout layout) {
    switch (layout) {
    case CardLayout::Classic:
        return QStringLiteral("classic");
    case CardLayout::Centred:
        return QStringLiteral("centred");
    case CardLayout::TwoColumns:
        return QStringLiteral("two-columns");
    case CardLayout::Vertical:
        return QStringLiteral("vertical");
    }
    // Reached only for a value outside the enumerators. The empty string it returns matches no
    // layout in read.
    return {};
}

QString TestCardSet::languageName(CardLanguage language) {
    switch (language) {
    case CardLanguage::Chinese:
        return QStringLiteral("chinese");
    case CardLanguage::English:
        return QStringLiteral("english");
    case CardLanguage::Both:
        return QStringLiteral("both");
    }
    return {};
}

} // namespace zanvoro::cardscan
