/*
 * Draws test pictures of cards: a white 1050×600 print of the fields, enlarged by a scale factor.
 * picture adds the card's QR code on the right and save writes that to a file. onADesk instead
 * warps the print alone, without the code, into a larger photograph.
 */
#include "DrawnCards.h"

#include "AppFonts.h"
#include "CardQrCode.h"
#include "DeskPhoto.h"

#include <QDir>
#include <QPainter>

namespace zanvoro::test {
namespace {

// The card's print: the name large, the title beside it, the other fields a line each below.
QImage printed(const CardRecord& card, double scale) {
    QImage picture(QSize(1050, 600) * scale, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::black);

    painter.setFont(AppFonts::song(72, true));
    painter.drawText(QPoint(70, 160), card.name);
    painter.setFont(AppFonts::song(34));
    if (!card.post.isEmpty())
        painter.drawText(QPoint(80 + painter.fontMetrics().horizontalAdvance(card.name) * 2, 160), card.post);
    int y = 250;
    // Empty fields are skipped, so y moves down 56 only for each line drawn, starting at 250.
    const auto line = [&](const QString& label, const QString& text) {
        if (text.isEmpty())
            return;
        painter.drawText(QPoint(70, y), label + text);
        y += 56;
    };
    line(QString(), card.company);
    line(QStringLiteral("电话："), card.telephone);
    line(QStringLiteral("手机："), card.mobile);
    line(QStringLiteral("邮箱："), card.email);
    line(QStringLiteral("地址："), card.address);
    return picture;
}

} // namespace

QImage DrawnCards::picture(const CardRecord& card, double scale) {
    QImage picture = printed(card, scale);
    // Whole pixels a module, the code at most 300 pixels wide, on the right.
    QPainter painter(&picture);
    painter.scale(scale, scale);
    // The width at one pixel a module gives the module count. For example 29 modules give 300 / 29
    // = 10 pixels each, a 290-wide code placed at x 730 and y 155. max keeps one pixel a module
    // when there are more than 300.
    const int modules = CardQrCode::image(card, QString(), 1).width();
    const QImage code = CardQrCode::image(card, QString(), std::max(1, 300 / modules));
    painter.drawImage(QPoint(1020 - code.width(), (600 - code.height()) / 2), code);
    return picture;
}

QImage DrawnCards::onADesk(const CardRecord& card) {
    // The print's four corners are mapped onto this quadrilateral inside a 1500×1100 photograph.
    return photographed(printed(card, 1.0), QPolygonF({{200, 300}, {1240, 145}, {1330, 735}, {270, 905}}),
                        QSize(1500, 1100));
}

QString DrawnCards::save(const CardRecord& card, const QString& folder, const QString& name, double scale) {
    const QString path = QDir(folder).filePath(name);
    picture(card, scale).save(path);
    return path;
}

} // namespace zanvoro::test
