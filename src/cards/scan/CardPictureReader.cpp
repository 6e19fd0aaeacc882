#include "CardPictureReader.h"

#include "CardFieldRules.h"
#include "CardOutline.h"
#include "CardPictureFile.h"
#include "CardQrReader.h"
#include "CardTextReader.h"
#include "PictureCleaner.h"
#include "QrCardText.h"

#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <leptonica/allheaders.h>
#include <omp.h>
#include <optional>

namespace zanvoro {
namespace {

bool stop(const std::function<bool()>& cancelled) {
    return cancelled && cancelled();
}

QImage turnedBy(const QImage& picture, int degrees) {
    if (degrees == 0)
        return picture;
    return picture.transformed(QTransform().rotate(degrees));
}

// The QR codes painted over in white, so that the text reading does not take them for letters.
void coverCodes(QImage& grey, const QList<CardQrReader::Code>& codes) {
    if (codes.isEmpty())
        return;
    QImage canvas = grey.convertToFormat(QImage::Format_RGB32);
    QPainter painter(&canvas);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    for (const CardQrReader::Code& code : codes) {
        const QRect box = code.corners.boundingRect();
        const int margin = qMax(box.width(), box.height()) / 8;
        painter.drawRect(box.adjusted(-margin, -margin, margin, margin));
    }
    painter.end();
    grey = canvas.convertToFormat(QImage::Format_Grayscale8);
}

int hanCount(const QList<TextLine>& lines) {
    int count = 0;
    for (const TextLine& line : lines)
        for (QChar c : line.text)
            if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
                ++count;
    return count;
}

// Whether most lines hold a character or two: what a card set top to bottom gives read across.
bool mostlyScraps(const QList<TextLine>& lines) {
    const auto scraps = std::count_if(lines.cbegin(), lines.cend(), [](const TextLine& line) {
        return line.text.size() <= 2 || (line.text.contains(QLatin1Char(' ')) && line.text.size() <= 5);
    });
    return scraps * 3 >= lines.size() && lines.size() >= 6;
}

// The fields of the QR code's card go ahead of those read from the text.
void takeCode(CardRecord& card, const CardRecord& code) {
    for (const CardRecord::Column& column : CardRecord::textColumns())
        if (!(code.*column.field).isEmpty())
            card.*column.field = code.*column.field;
}

} // namespace

struct CardPictureReader::Engines {
    explicit Engines(const std::function<bool()>& cancelled)
        : text(cancelled) {}
    CardTextReader text;
};

CardPictureReader::CardPictureReader(const std::function<bool()>& cancelled)
    : m_engines(std::make_unique<Engines>(cancelled)) {
    // The text engine hands the small sums of each line to a team of threads, which wait for work
    // by spinning: on a busy machine the team costs three times the processor time and more than
    // twice the time of reading alone, and the result is the same. No thread of this program
    // shares out work so, so the engine reads on the reading thread alone.
    omp_set_max_active_levels(0);
}

CardPictureReader::~CardPictureReader() = default;

CardScanResult CardPictureReader::read(const QString& path, const std::function<bool()>& cancelled) {
    CardScanResult result;
    if (stop(cancelled))
        return {};
    const QImage picture = CardPictureFile::load(path, result.error);
    if (picture.isNull())
        return result;
    return read(picture, cancelled);
}

CardScanResult CardPictureReader::read(const QImage& original, const std::function<bool()>& cancelled) {
    // The picture library's own messages (a sweep that finds no lines) are no concern of the user's;
    // the text engine sets them anew as it loads.
    setMsgSeverity(L_SEVERITY_NONE);
    CardScanResult result;
    if (!m_engines->text.ready()) {
        result.error = QStringLiteral("找不到文字识别的语言数据（简体中文和英文），无法读取名片。");
        return result;
    }
    if (original.isNull()) {
        result.error = QStringLiteral("图片是空的，没有读取。");
        return result;
    }
    QImage colour = CardPictureFile::fit(original).convertToFormat(QImage::Format_RGB32);
    QImage grey = colour.convertToFormat(QImage::Format_Grayscale8);
    const QImage photo = grey;
    // A photo of the card on a desk: the card cut out and laid flat.
    const QPolygonF outline = CardOutline::corners(grey);
    if (!outline.isEmpty()) {
        colour = CardOutline::flattened(colour, outline);
        grey = colour.convertToFormat(QImage::Format_Grayscale8);
    }

    // Light print on dark paper read as dark print on light: the picture kept is as it was.
    if (PictureCleaner::darkPaper(grey))
        grey.invertPixels();

    std::optional<CardRecord> codeCard;
    QList<CardQrReader::Code> codes = CardQrReader::readThoroughly(grey);
    if (codes.isEmpty() && !outline.isEmpty()) {
        // Laying the card flat blurs a code's small modules a little: the photo as taken may read,
        // at its size or twice it.
        const QTransform flattening = CardOutline::flattening(outline);
        codes = CardQrReader::readThoroughly(photo);
        for (CardQrReader::Code& code : codes)
            code.corners = flattening.map(code.corners);
    }
    for (const CardQrReader::Code& code : codes)
        if (!codeCard)
            codeCard = QrCardText::card(code.bytes);
    if (stop(cancelled))
        return {};

    QImage even = PictureCleaner::evenLight(grey);
    if (codes.isEmpty()) {
        // A code in a shadow or a lamp's glare reads better with the light evened out.
        codes = CardQrReader::read(even);
        for (const CardQrReader::Code& code : codes)
            if (!codeCard)
                codeCard = QrCardText::card(code.bytes);
    }
    coverCodes(even, codes);
    const double slant = PictureCleaner::slant(even);
    even = PictureCleaner::withoutRules(PictureCleaner::turned(even, slant));
    colour = PictureCleaner::turned(colour, slant);
    if (stop(cancelled))
        return {};
    const int upright = m_engines->text.orientation(even);
    even = turnedBy(even, -upright);
    colour = turnedBy(colour, -upright);
    if (stop(cancelled))
        return {};

    QList<TextLine> lines = m_engines->text.lines(even, cancelled);
    if (stop(cancelled))
        return {};
    const int confidence = m_engines->text.lastConfidence();
    if ((confidence < 70 || mostlyScraps(lines)) && even.height() > even.width()) {
        // Perhaps a card set top to bottom (they stand upright): read it so, and keep the better
        // reading. Read across, its columns give rows of a character or two each, often read sure.
        QList<TextLine> vertical = m_engines->text.verticalLines(even, cancelled);
        if (stop(cancelled))
            return {};
        if (m_engines->text.lastConfidence() > confidence && hanCount(vertical) >= hanCount(lines) / 2)
            lines = vertical;
    }

    result.picture = colour;
    result.card = CardFieldRules::fill(lines, CardFieldRules::postalTableChecks());
    if (codeCard) {
        takeCode(result.card, *codeCard);
        result.codeRead = true;
    }
    result.card.classPath.clear();
    result.card.notes.clear();
    if (result.card == CardRecord()) {
        result.error = lines.isEmpty() ? QStringLiteral("图片中没有找到文字，请换一张清楚的名片图片。")
                                       : QStringLiteral("图片中没有找到名片的内容（姓名、电话、地址等），"
                                                        "请换一张清楚的名片图片。");
    }
    return result;
}

} // namespace zanvoro
