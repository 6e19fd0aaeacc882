#include "TestCardPainter.h"

#include "CardQrCode.h"
#include "Random.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>
#include <cmath>

namespace zanvoro::cardscan {
namespace {

constexpr int kWidth = 1063;
constexpr int kHeight = 638;
constexpr int kMargin = 64;

QString installedFace(bench::Random& random, std::initializer_list<const char*> faces) {
    QStringList installed;
    const QStringList families = QFontDatabase::families();
    for (const char* face : faces)
        if (families.contains(QString::fromLatin1(face)))
            installed.append(QString::fromLatin1(face));
    return installed.isEmpty() ? QString() : installed.at(random.below(static_cast<int>(installed.size())));
}

class Page {
public:
    Page(QImage& image, bench::Random& random)
        : m_painter(&image)
        , m_random(random)
        , m_width(image.width()) {
        m_painter.setRenderHint(QPainter::Antialiasing);
        m_painter.setRenderHint(QPainter::TextAntialiasing);
        m_face = installedFace(random, {"Noto Sans CJK SC", "Noto Serif CJK SC", "Droid Sans Fallback"});
        m_ink = random.permille(700) ? QColor(20, 20, 20) : QColor(20, 40, 100);
    }

    QFont font(int pixels, bool bold = false) const {
        QFont f(m_face);
        f.setPixelSize(pixels);
        f.setBold(bold);
        return f;
    }

    // Draws a line with its top-left at (x, top) (or centred on x, or ending at x); gives its bottom.
    // A line set left or centred ends before `end` where one is given (a rule or a QR code beside
    // it), else before the card's right margin.
    int text(const QString& line, int x, int top, int pixels, Qt::Alignment align = Qt::AlignLeft,
             bool bold = false, int end = 0) {
        if (line.isEmpty())
            return top;
        // A line too long for its room is set smaller until it fits.
        const int room = align & Qt::AlignHCenter ? (end > 0 ? 2 * std::min(x - kMargin / 3, end - x)
                                                             : 2 * std::min(x, m_width - x) - 2 * kMargin / 3)
                         : align & Qt::AlignRight ? x - kMargin / 2
                         : end > 0                ? end - x
                                                  : m_width - x - kMargin / 2;
        while (pixels > 16 &&
               QFontMetrics(font(pixels, bold), m_painter.device()).horizontalAdvance(line) > room)
            --pixels;
        const QFont f = font(pixels, bold);
        const QFontMetrics metrics(f);
        m_painter.setFont(f);
        m_painter.setPen(m_ink);
        int left = x;
        const int width = metrics.horizontalAdvance(line);
        if (align & Qt::AlignHCenter)
            left = x - width / 2;
        else if (align & Qt::AlignRight)
            left = x - width;
        m_painter.drawText(left, top + metrics.ascent(), line);
        return top + metrics.height();
    }

    // A column of characters set upright from the top, centred on x; gives its bottom.
    int column(const QString& line, int x, int top, int pixels, bool bold = false) {
        const QFont f = font(pixels, bold);
        const QFontMetrics metrics(f);
        m_painter.setFont(f);
        m_painter.setPen(m_ink);
        int y = top;
        for (QChar c : line) {
            if (c == QLatin1Char(' ')) {
                y += pixels / 2;
                continue;
            }
            // Digits stand upright in their full-width forms, as in Chinese set top to bottom.
            if (c.isDigit())
                c = QChar(static_cast<char16_t>(c.unicode() + 0xFEE0));
            const int width = metrics.horizontalAdvance(c);
            m_painter.drawText(x - width / 2, y + metrics.ascent(), QString(c));
            y += pixels + pixels / 10;
        }
        return y;
    }

    void rule(int x1, int y1, int x2, int y2) {
        m_painter.setPen(QPen(m_ink, 3));
        m_painter.drawLine(x1, y1, x2, y2);
    }

    // A picture printed at the size of `where`: each of its pixels spread evenly over the pixels it
    // covers, as a scan of a print gives them (taken pixel by pixel, a QR code's modules came out
    // two and three pixels wide by turns, and the code could not be read even from the clean scan).
    void image(const QImage& picture, const QRect& where) {
        m_painter.save();
        m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
        m_painter.drawImage(where,
                            picture.scaled(where.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        m_painter.restore();
    }

private:
    QPainter m_painter;
    bench::Random& m_random;
    QString m_face;
    QColor m_ink;
    int m_width = 0;
};

QStringList contactLines(const TestCardContent& card) {
    QStringList lines;
    for (const QString& line :
         {card.telephoneLine, card.mobileLine, card.faxLine, card.emailLine, card.webLine})
        if (!line.isEmpty())
            lines.append(line);
    return lines;
}

QString addressLine(const TestCardContent& card) {
    const QString label = card.language == CardLanguage::English ? QStringLiteral("Add: ")
                          : card.language == CardLanguage::Both  ? QStringLiteral("地址 Add: ")
                                                                 : QStringLiteral("地址：");
    return label + card.address;
}

// The card's QR code drawn at four pixels a module, its quiet zone included.
constexpr int kCodeModulePixels = 4;

QImage qrPicture(const TestCardContent& card) {
    return CardQrCode::image(card.expected, QString(), kCodeModulePixels);
}

// The side of a card's QR code: the layout's own, or larger where the code has so many modules
// that they would come out under 0.3 mm (3.5 pixels at 300 dpi), the least that print guidance
// gives for a code a phone's camera reads. A designer sizes a code by what it holds: the vCard of
// a card in two languages has about 90 modules, 32 mm at 0.35 mm, 27 mm at 0.3 mm; squeezed into
// 15 mm its modules are under 0.2 mm, which no phone photo of the card resolves.
int codeSide(const TestCardContent& card, const QImage& code, int layoutSide) {
    if (card.squeezedCode)
        return layoutSide;
    const int modules = code.width() / kCodeModulePixels;
    const double leastModule = 0.3 / 25.4 * 300;
    return std::max(layoutSide, static_cast<int>(std::ceil(modules * leastModule)));
}

void classic(Page& page, const TestCardContent& card, bench::Random& random) {
    const int nameSize = random.between(62, 76);
    int y = kMargin - 10;
    y = page.text(card.company, kMargin, y, random.between(38, 44), Qt::AlignLeft, true);
    y += 40;
    const int nameBottom = page.text(card.name, kMargin, y, nameSize, Qt::AlignLeft, true);
    const QFontMetrics nameMetrics(page.font(nameSize, true));
    // The title beside the name, on its line.
    const int titleSize = random.between(32, 38);
    page.text(card.post, kMargin + nameMetrics.horizontalAdvance(card.name) + 40,
              y + nameMetrics.ascent() - QFontMetrics(page.font(titleSize)).ascent(), titleSize);
    y = nameBottom + 30;
    const int size = random.between(28, 32);
    QStringList lines = contactLines(card);
    lines.append(addressLine(card));
    lines.append(card.zipLine);
    for (const QString& line : lines)
        y = page.text(line, kMargin, y, size) + 2;
    if (card.qrCode)
        page.image(qrPicture(card), QRect(kWidth - kMargin - 230, kMargin, 230, 230));
}

void centred(Page& page, const TestCardContent& card, bench::Random& random) {
    // The QR code in the top right corner; a line that would run into it is centred in the room
    // left of it instead.
    const QImage code = card.qrCode ? qrPicture(card) : QImage();
    const int side = card.qrCode ? codeSide(card, code, 180) : 0;
    const QRect codeBox(kWidth - 40 - side, 30, side, side);
    const auto line = [&](const QString& text, int top, int pixels, bool bold = false) {
        const int end = codeBox.left() - 20;
        const int width = QFontMetrics(page.font(pixels, bold)).horizontalAdvance(text);
        if (card.qrCode && top < codeBox.bottom() + 16 && kWidth / 2 + width / 2 > end)
            return page.text(text, (kMargin / 3 + end) / 2, top, pixels, Qt::AlignHCenter, bold, end);
        return page.text(text, kWidth / 2, top, pixels, Qt::AlignHCenter, bold);
    };
    int y = kMargin - 20;
    y = line(card.company, y, random.between(38, 44), true);
    y += 30;
    y = line(card.name, y, random.between(64, 78), true);
    y = line(card.post, y + 4, random.between(32, 36));
    y += 24;
    const int size = random.between(27, 30);
    const QString gap = QStringLiteral("    ");
    y = line(card.telephoneLine + gap + card.mobileLine, y, size) + 2;
    if (!card.faxLine.isEmpty())
        y = line(card.faxLine, y, size) + 2;
    y = line(card.emailLine + (card.webLine.isEmpty() ? QString() : gap + card.webLine), y, size) + 2;
    y = line(addressLine(card), y, size) + 2;
    line(card.zipLine, y, size);
    if (card.qrCode)
        page.image(code, codeBox);
}

void twoColumns(Page& page, const TestCardContent& card, bench::Random& random) {
    const int split = kWidth * 2 / 5;
    // Name and title stay left of the rule, a gap clear of it: a long name is set smaller.
    const int end = split - 30;
    const int nameSize = random.between(64, 76);
    const int postSize = random.between(32, 36);
    int y = 150;
    const QImage code = card.qrCode ? qrPicture(card) : QImage();
    const int side = card.qrCode ? codeSide(card, code, 200) : 0;
    if (card.qrCode) {
        // A large code below them moves the name and title up.
        const int above = QFontMetrics(page.font(nameSize, true)).height() + 10 +
                          QFontMetrics(page.font(postSize)).height() + 30;
        y = std::max(kMargin, std::min(y, kHeight - kMargin - side - above));
    }
    y = page.text(card.name, kMargin, y, nameSize, Qt::AlignLeft, true, end);
    y = page.text(card.post, kMargin, y + 10, postSize, Qt::AlignLeft, false, end);
    if (card.qrCode)
        page.image(code, QRect(kMargin, y + 30, side, side));
    page.rule(split, kMargin, split, kHeight - kMargin);
    const int left = split + 40;
    y = kMargin;
    y = page.text(card.company, left, y, random.between(34, 38), Qt::AlignLeft, true) + 30;
    const int size = random.between(26, 29);
    QStringList lines = contactLines(card);
    lines.append(card.zipLine);
    for (const QString& line : lines)
        y = page.text(line, left, y, size) + 4;
    // The address in two lines where it is long.
    const QString address = addressLine(card);
    const QFontMetrics metrics(page.font(size));
    if (metrics.horizontalAdvance(address) < kWidth - left - 30) {
        page.text(address, left, y, size);
    } else {
        qsizetype cut = address.size() * 3 / 5;
        if (!address.contains(QRegularExpression(QStringLiteral("[\\x{4e00}-\\x{9fff}]"))))
            cut = address.lastIndexOf(QLatin1Char(' '), cut) + 1; // English breaks between words
        y = page.text(address.left(cut), left, y, size) + 2;
        page.text(address.mid(cut), left, y, size);
    }
}

void vertical(Page& page, const TestCardContent& card, bench::Random& random) {
    // Columns from right to left: company, name, title, address, telephone, mobile.
    int x = kHeight - kMargin - 20;
    const int top = kMargin + 20;
    page.column(card.company, x, top, random.between(36, 40), true);
    x -= 110;
    page.column(card.name, x, top + 60, random.between(70, 80), true);
    x -= 105;
    page.column(card.post, x, top + 60, random.between(34, 38));
    x -= 90;
    const int size = random.between(30, 33);
    page.column(QStringLiteral("地址 ") + card.address, x, top, size);
    x -= 70;
    const QString telephone = card.expected.telephone;
    page.column(QStringLiteral("电话 ") + QString(telephone).replace(QLatin1Char('-'), QLatin1Char(' ')), x,
                top, size);
    x -= 70;
    page.column(QStringLiteral("手机 ") + card.expected.mobile, x, top, size);
    x -= 70;
    page.column(QStringLiteral("邮编 ") + card.expected.zip, x, top, size);
}

} // namespace

QImage TestCardPainter::paint(const TestCardContent& card, std::uint32_t seed) {
    bench::Random random(seed ^ 0x5A17u);
    const bool upright = card.layout == CardLayout::Vertical;
    const bool twoSides = card.language == CardLanguage::Both;
    const QSize side = upright ? QSize(kHeight, kWidth) : QSize(kWidth, kHeight);
    QImage image(side.width(), side.height() * (twoSides ? 2 : 1) + (twoSides ? 40 : 0),
                 QImage::Format_RGB32);
    image.fill(QColor(250, 250, 246));
    {
        Page page(image, random);
        switch (card.layout) {
        case CardLayout::Classic:
            classic(page, card, random);
            break;
        case CardLayout::Centred:
            centred(page, card, random);
            break;
        case CardLayout::TwoColumns:
            twoColumns(page, card, random);
            break;
        case CardLayout::Vertical:
            vertical(page, card, random);
            break;
        }
        if (twoSides) {
            // The English side: name, title, company and address.
            const int top = side.height() + 40;
            page.rule(0, top - 20, side.width(), top - 20);
            int y = top + 120;
            const QStringList& english = card.englishBlock;
            y = page.text(english.value(0), kMargin, y, 60, Qt::AlignLeft, true);
            y = page.text(english.value(1), kMargin, y + 6, 34) + 40;
            y = page.text(english.value(2), kMargin, y, 34, Qt::AlignLeft, true) + 6;
            page.text(english.value(3), kMargin, y, 28);
        }
    }
    return image;
}

} // namespace zanvoro::cardscan
