// Draws every picture the application ships (banners, dialog backgrounds, icons)
// and writes them into the folder given on the command line.
//
// Usage: makepictures <output-folder>

#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>

namespace {

// Faces are asked for by name only. Where they are not installed, Qt matches another family, and
// the pictures come out in that face.
const QString SansFamily = QStringLiteral("Noto Sans CJK SC");
const QString SerifFamily = QStringLiteral("Noto Serif CJK SC");

// Shared by the banners, the motif pictograms and the icons.
const QColor Navy(18, 52, 98);
const QColor Ocean(32, 96, 168);
const QColor Sky(96, 160, 220);

// Set once in main before any paint call; paint joins each file name onto it.
QString outDir;
// Cleared by any failed save. Drawing goes on with the other pictures, and main returns 1 at the
// end.
bool allOk = true;

QFont pixelFont(const QString& family, int px, bool bold) {
    QFont f(family);
    f.setPixelSize(px);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// Paints one picture on a fresh image and writes it out: JPEG at quality 90, or PNG with alpha for *.png.
void paint(const QString& name, int w, int h, const std::function<void(QPainter&)>& draw) {
    // The extension picks the format. A .png name gets premultiplied alpha starting transparent;
    // any other name gets an opaque white RGB32 image written as JPEG, which has no alpha.
    const bool png = name.endsWith(QLatin1String(".png"));
    QImage img(w, h, png ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    img.fill(png ? Qt::transparent : Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    // The painter is ended before the image is saved, so the save reads the finished drawing.
    p.end();
    const QString path = QDir(outDir).filePath(name);
    // -1 keeps Qt's default PNG compression; JPEG is written at quality 90.
    if (!img.save(path, png ? "PNG" : "JPG", png ? -1 : 90)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        allOk = false;
    }
}

// Sets pen and brush together. Callers pass Qt::NoPen or Qt::NoBrush to switch one of them off.
void use(QPainter& p, const QPen& pen, const QBrush& brush) {
    p.setPen(pen);
    p.setBrush(brush);
}

QLinearGradient linear(const QPointF& from, const QPointF& to, const QColor& c0, const QColor& c1) {
    QLinearGradient g(from, to);
    g.setColorAt(0, c0);
    g.setColorAt(1, c1);
    return g;
}

// Fills the whole picture with a two-stop linear gradient, vertical or horizontal.
void fillGradient(QPainter& p, const QColor& from, const QColor& to, bool vertical) {
    // Takes its size from the painter's device, so it covers the whole picture whatever size paint
    // made.
    const QRectF r(0, 0, p.device()->width(), p.device()->height());
    p.fillRect(r, linear(r.topLeft(), vertical ? r.bottomLeft() : r.topRight(), from, to));
}

// A soft translucent disc, used for bokeh-like decoration.
void softDisc(QPainter& p, const QPointF& c, qreal radius, const QColor& color) {
    // The centre colour fades to the same colour at zero alpha at the radius, so the disc has no
    // hard edge. A disc centred near a border is simply cut off by the image.
    QRadialGradient g(c, radius);
    QColor edge = color;
    edge.setAlpha(0);
    g.setColorAt(0, color);
    g.setColorAt(1, edge);
    use(p, Qt::NoPen, g);
    p.drawEllipse(c, radius, radius);
}

// A gentle sine-like ribbon across the picture between two baselines.
void wave(QPainter& p, qreal w, qreal y, qreal amp, qreal phase, const QColor& color, qreal bottom) {
    // Starts at (0, bottom) and samples y + amp * sin every 2 pixels, so one full period spans w.
    // It then drops to (w, bottom) and closes, filling the band under the curve. With phase 0.8, x
    // = 0 sits at y + 0.72 amp.
    QPainterPath path;
    path.moveTo(0, bottom);
    for (int x = 0; x <= w; x += 2)
        path.lineTo(x, y + amp * std::sin(x / w * 2 * std::numbers::pi + phase));
    path.lineTo(w, bottom);
    path.closeSubpath();
    use(p, Qt::NoPen, color);
    p.drawPath(path);
}

// One small card: rounded paper, a portrait block and a few grey lines.
void miniCard(QPainter& p, const QRectF& r, const QColor& accent) {
    // k scales a design drawn for a card 60 units high. A 44-pixel card gives k of about 0.73, so
    // its 4-unit corners are about 2.9 pixels.
    const qreal k = r.height() / 60.0;
    use(p, QPen(QColor(0, 0, 0, 40), 1),
        linear(r.topLeft(), r.bottomRight(), Qt::white, QColor(232, 238, 246)));
    p.drawRoundedRect(r, 4 * k, 4 * k);
    use(p, Qt::NoPen, accent);
    // Accent strip down the left edge, 8 units short at each end.
    p.drawRect(QRectF(r.left(), r.top() + 8 * k, 4 * k, r.height() - 16 * k));
    const QRectF face(r.left() + 10 * k, r.top() + 12 * k, 18 * k, 22 * k);
    p.setBrush(accent.lighter(160));
    p.drawRoundedRect(face, 2 * k, 2 * k);
    p.setBrush(accent);
    p.drawEllipse(QPointF(face.center().x(), face.top() + 8 * k), 4 * k, 4 * k);
    // Angles are in sixteenths of a degree: 0 to 180 * 16 is the upper half of the ellipse,
    // forming shoulders under the head.
    p.drawChord(QRectF(face.left() + 3 * k, face.top() + 13 * k, 12 * k, 14 * k), 0, 180 * 16);
    p.setBrush(QColor(150, 162, 180));
    const qreal lx = face.right() + 8 * k;
    // Each grey line is this fraction of the room between the portrait and an 8-unit right margin.
    const qreal lens[] = {0.55, 0.4, 0.7, 0.6};
    for (int i = 0; i < 4; ++i) {
        const qreal len = (r.right() - lx - 8 * k) * lens[i];
        p.drawRoundedRect(QRectF(lx, r.top() + (14 + i * 9) * k, len, 3 * k), 1.5 * k, 1.5 * k);
    }
}

// Several cards fanned out around a centre point, the last one on top.
void cardStack(QPainter& p, const QPointF& centre, qreal h, int count, qreal spread) {
    const QColor accents[] = {QColor(210, 150, 60), QColor(60, 150, 130), Ocean};
    const qreal w = h * 1.75;
    for (int i = 0; i < count; ++i) {
        p.save();
        // t runs from -0.5 for the first card to +0.5 for the last, so the fan is centred on
        // centre. A single card gets t = 0, which avoids dividing by zero.
        const qreal t = count > 1 ? qreal(i) / (count - 1) - 0.5 : 0;
        p.translate(centre + QPointF(t * h * 0.8, -t * h * 0.15));
        // Three cards with spread 26 turn -13, 0 and 13 degrees, each shifted t * 0.8h sideways
        // and slightly up.
        p.rotate(t * spread);
        use(p, Qt::NoPen, QColor(0, 0, 0, 45));
        // The shadow is drawn just before its own card, offset 2 right and 3 down, so earlier
        // cards show only under the later ones.
        p.drawRoundedRect(QRectF(-w / 2 + 2, -h / 2 + 3, w, h), 4, 4);
        // For the last card the index is (count - count % 3 + 2) % 3 = 2, so the top card is
        // always Ocean. With count 3 the cards take gold, green, then Ocean.
        miniCard(p, QRectF(-w / 2, -h / 2, w, h), accents[(i + 3 - count % 3) % 3]);
        p.restore();
    }
}

// The shadow is the same text in translucent black, one pixel down and right. It is drawn first so
// the coloured text lies over it.
void drawText(QPainter& p, const QPointF& baseline, const QString& text, const QFont& font,
              const QColor& color, bool shadow = true) {
    p.setFont(font);
    if (shadow) {
        p.setPen(QColor(0, 0, 0, 70));
        p.drawText(baseline + QPointF(1, 1), text);
    }
    p.setPen(color);
    p.drawText(baseline, text);
}

void drawLogin(QPainter& p) {
    fillGradient(p, QColor(248, 251, 254), QColor(222, 234, 246), true);
    softDisc(p, QPointF(262, 176), 90, QColor(160, 196, 232, 90));
    use(p, QPen(QColor(255, 255, 255, 160), 1.2), Qt::NoBrush);
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(300, 200), 55 + i * 16, 55 + i * 16);

    // Title band with a soft curved lower edge, traced by a light line.
    QPainterPath edge(QPointF(285, 30));
    // The curve runs from the right edge at y 30 to the left edge at y 38. band closes it back
    // along the top to make the fill. edge alone is stroked afterwards as the light line.
    edge.cubicTo(200, 40, 90, 28, 0, 38);
    QPainterPath band = edge;
    band.lineTo(0, 0);
    band.lineTo(285, 0);
    band.closeSubpath();
    use(p, Qt::NoPen, linear(QPointF(0, 0), QPointF(285, 0), Navy, Ocean));
    p.drawPath(band);
    p.setBrush(QColor(255, 255, 255, 30));
    p.drawEllipse(QPointF(230, -10), 40, 30);
    use(p, QPen(Sky, 1.5), Qt::NoBrush);
    p.drawPath(edge);
    drawText(p, QPointF(12, 23), QStringLiteral("Zanvoro名片管理系统 V2.0"), pixelFont(SansFamily, 14, true),
             Qt::white);

    // Close mark in the 16 x 16 square at (263, 6).
    use(p, QPen(QColor(255, 255, 255, 200), 1), QColor(255, 255, 255, 40));
    // Half-pixel coordinates put 1-pixel lines on pixel centres, so the box and cross stay sharp
    // inside the 16-pixel square.
    p.drawRoundedRect(QRectF(263.5, 6.5, 15, 15), 3, 3);
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(267.5, 10.5), QPointF(274.5, 17.5));
    p.drawLine(QPointF(274.5, 10.5), QPointF(267.5, 17.5));

    // With antialiasing off, drawRect(0, 0, 284, 187) strokes pixels 0 to 284 and 0 to 187. That
    // is the outermost ring of the 285 x 188 picture.
    p.setRenderHint(QPainter::Antialiasing, false);
    use(p, QColor(40, 70, 110), Qt::NoBrush);
    p.drawRect(0, 0, 284, 187);
}

void drawMainBanner(QPainter& p) {
    fillGradient(p, Navy, Ocean.lighter(115), false);
    softDisc(p, QPointF(520, 10), 120, QColor(255, 255, 255, 40));
    softDisc(p, QPointF(140, 95), 90, QColor(120, 190, 255, 50));
    wave(p, 784, 70, 8, 0.8, QColor(255, 255, 255, 28), 89);
    wave(p, 784, 76, 6, 2.4, QColor(255, 255, 255, 36), 89);
    const QFont big = pixelFont(SansFamily, 30, true);
    const QString name = QStringLiteral("Zanvoro名片管理系统");
    drawText(p, QPointF(26, 54), name, big, Qt::white);
    // The version follows the name's measured width plus 10 pixels, on the same baseline.
    const qreal after = 26 + QFontMetricsF(big).horizontalAdvance(name) + 10;
    drawText(p, QPointF(after, 54), QStringLiteral("V2.0"), pixelFont(SansFamily, 18, true),
             QColor(200, 225, 250));
    cardStack(p, QPointF(676, 46), 44, 3, 26);
    p.setPen(QPen(QColor(255, 255, 255, 90), 1));
    // y 88 is the last row of the 89-pixel banner.
    p.drawLine(0, 88, 784, 88);
}

void drawCard(QPainter& p) {
    fillGradient(p, QColor(253, 252, 248), QColor(246, 244, 238), true);
    // Layered waves in the lower right corner: pale and wide outside, a small deep one in the corner.
    const QColor layers[] = {QColor(214, 226, 240, 120), QColor(170, 196, 224, 130),
                             QColor(64, 112, 166, 190)};
    const qreal reach[][2] = {{175, 84}, {130, 64}, {92, 44}}; // along the bottom edge, up the right edge
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        // Each layer closes through the corner (400, 230). It starts reach[1] up the right edge
        // and curves to reach[0] left along the bottom: layer 0 runs from (400, 146) to (225,
        // 230). The widest layer is painted first, so the deeper ones cover it.
        const qreal bx = 400 - reach[i][0], ry = 230 - reach[i][1];
        QPainterPath path(QPointF(400, ry));
        path.cubicTo(400 - reach[i][0] * 0.3, ry + reach[i][1] * 0.15, bx + reach[i][0] * 0.35, 230, bx, 230);
        path.lineTo(400, 230);
        path.closeSubpath();
        p.setBrush(layers[i]);
        p.drawPath(path);
    }
    // Starts higher on the right edge than any layer and ends at x 200, past the widest one.
    QPainterPath gold(QPointF(400, 230 - 96));
    gold.cubicTo(340, 230 - 80, 300, 226, 200, 230);
    use(p, QPen(QColor(196, 160, 90, 170), 1.1), Qt::NoBrush);
    p.drawPath(gold);
    // A faint echo in the top right corner keeps the card balanced.
    p.setPen(QPen(QColor(70, 118, 170, 45), 1));
    for (int i = 0; i < 3; ++i)
        p.drawArc(QRectF(400 - 34 - i * 8, -34 - i * 8, 68 + i * 16, 68 + i * 16), 180 * 16, 90 * 16);
}

void drawAddCardBanner(QPainter& p) {
    fillGradient(p, Navy, Sky, false);
    softDisc(p, QPointF(420, 0), 90, QColor(255, 255, 255, 45));
    wave(p, 550, 30, 4, 1.0, QColor(255, 255, 255, 30), 41);
    p.save();
    // Centred about 21 pixels down, half the 41-pixel height, and turned -8 degrees. The card is
    // drawn around the origin.
    p.translate(490, 21);
    p.rotate(-8);
    miniCard(p, QRectF(-24, -14, 48, 28), QColor(210, 150, 60));
    p.restore();
    use(p, Qt::NoPen, QColor(255, 255, 255, 230));
    // The same accent bar stands beside the title in the zip banner.
    p.drawRoundedRect(QRectF(14, 11, 4, 19), 2, 2);
    drawText(p, QPointF(26, 28), QStringLiteral("新增名片"), pixelFont(SansFamily, 17, true), Qt::white);
}

void drawQuery(QPainter& p) {
    fillGradient(p, QColor(238, 245, 252), QColor(186, 210, 236), true);
    softDisc(p, QPointF(44, 44), 46, QColor(255, 255, 255, 170));
    // Two cards, the front one slightly tilted, each with a soft shadow.
    const qreal angles[] = {10, -12};
    const QColor accents[] = {QColor(210, 150, 60), Ocean};
    for (int i = 0; i < 2; ++i) {
        p.save();
        // The back card sits at (44, 36) turned 10 degrees, the front one at (46, 48) turned -12.
        // Each shadow rect is offset 2 right and 2 down from its card.
        p.translate(44 + i * 2, 36 + i * 12);
        p.rotate(angles[i]);
        use(p, Qt::NoPen, QColor(20, 50, 90, 50));
        p.drawRoundedRect(QRectF(-32, -17, 66, 38), 4, 4);
        miniCard(p, QRectF(-34, -19, 66, 38), accents[i]);
        p.restore();
    }
    // Magnifier: tinted lens with a highlight and a dark handle.
    const QPointF m(60, 72);
    // The handle runs at 45 degrees from about 20 pixels out, just beyond the lens rim, which
    // reaches 19 with its 4-pixel pen.
    p.setPen(QPen(QColor(50, 60, 75), 7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(m + QPointF(14, 14), m + QPointF(28, 28));
    QRadialGradient lens(m - QPointF(5, 5), 22);
    lens.setColorAt(0, QColor(255, 255, 255, 90));
    lens.setColorAt(1, QColor(140, 190, 240, 110));
    use(p, QPen(Navy, 4), lens);
    p.drawEllipse(m, 17, 17);
    p.setPen(QPen(QColor(255, 255, 255, 200), 2.5, Qt::SolidLine, Qt::RoundCap));
    // Highlight from 100 to 160 degrees, the upper left of the lens, matching the gradient centre
    // moved up and left.
    p.drawArc(QRectF(m.x() - 11, m.y() - 11, 22, 22), 100 * 16, 60 * 16);
}

enum class Motif { Backup, Restore, Init, Upgrade };

// Little pictogram for the maintenance banners, drawn in a box of the given size.
void motif(QPainter& p, const QRectF& box, Motif kind) {
    const QPointF c = box.center();
    const qreal r = box.width() / 2;
    use(p, Qt::NoPen, linear(box.topLeft(), box.bottomRight(), Sky, Ocean));
    p.drawEllipse(c, r, r);
    use(p, QPen(Qt::white, r * 0.13, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin), Qt::NoBrush);
    // u is a tenth of the radius, so every pictogram scales with its box.
    const qreal u = r / 10;
    if (kind == Motif::Backup || kind == Motif::Restore) {
        // A small database drum with an arrow beside it: down into it, or up out of it.
        const QPointF d = c + QPointF(-2 * u, 0.5 * u);
        // The drum sits 2u left of centre and the arrow 5u right of it.
        const qreal rx = 3.8 * u, ry = 1.4 * u, top = d.y() - 4 * u;
        p.drawEllipse(QPointF(d.x(), top), rx, ry);
        for (int i = 1; i < 3; ++i)
            p.drawArc(QRectF(d.x() - rx, top - ry + i * 3.6 * u, 2 * rx, 2 * ry), 180 * 16, 180 * 16);
        p.drawLine(QPointF(d.x() - rx, top), QPointF(d.x() - rx, top + 7.2 * u));
        p.drawLine(QPointF(d.x() + rx, top), QPointF(d.x() + rx, top + 7.2 * u));
        const qreal ax = c.x() + 5 * u;
        const bool down = kind == Motif::Backup;
        // Backup puts the tip 4u below centre and Restore 4u above. back sends the barbs away from
        // the tip either way.
        const QPointF tip(ax, c.y() + (down ? 4 : -4) * u);
        const qreal back = down ? -2.2 * u : 2.2 * u;
        p.drawLine(QPointF(ax, c.y() - (down ? 4 : -4) * u), tip);
        p.drawLine(tip, tip + QPointF(-2 * u, back));
        p.drawLine(tip, tip + QPointF(2 * u, back));
    } else if (kind == Motif::Init) {
        // A gear: spokes around a ring.
        for (int i = 0; i < 8; ++i) {
            // Eight spokes 45 degrees apart, from 4.5u to 6.5u, outside the ring.
            const qreal a = i * std::numbers::pi / 4;
            p.drawLine(c + QPointF(std::cos(a), std::sin(a)) * 4.5 * u,
                       c + QPointF(std::cos(a), std::sin(a)) * 6.5 * u);
        }
        p.drawEllipse(c, 4.5 * u, 4.5 * u);
        p.drawEllipse(c, 1.6 * u, 1.6 * u);
    } else {
        // The remaining motif, Upgrade: an upward arrow over a base line.
        p.drawLine(c + QPointF(0, 5 * u), c + QPointF(0, -5 * u));
        p.drawLine(c + QPointF(0, -5 * u), c + QPointF(-4 * u, -1 * u));
        p.drawLine(c + QPointF(0, -5 * u), c + QPointF(4 * u, -1 * u));
        p.drawLine(c + QPointF(-5 * u, 6.5 * u), c + QPointF(5 * u, 6.5 * u));
    }
}

void drawMaintenanceBanner(QPainter& p, const QString& title, Motif kind) {
    const int w = p.device()->width(), h = p.device()->height();
    fillGradient(p, QColor(252, 253, 255), QColor(206, 224, 244), false);
    // Decoration stays to the right so the lower left remains plain.
    QPainterPath arc(QPointF(w * 0.55, h));
    arc.cubicTo(w * 0.72, h * 0.55, w * 0.85, h * 0.9, w, h * 0.35);
    arc.lineTo(w, h);
    arc.closeSubpath();
    use(p, Qt::NoPen, QColor(255, 255, 255, 120));
    p.drawPath(arc);
    softDisc(p, QPointF(w - 40, h / 2.0), h * 0.8, QColor(255, 255, 255, 140));
    // The motif is at most 52 pixels, and 16 less than the height on lower banners: the 60-pixel
    // upgrade banner gets 44.
    const qreal d = std::min(h - 16, 52);
    motif(p, QRectF(w - d - 12, (h - d) / 2.0, d, d), kind);
    const QFont f = pixelFont(SansFamily, 18, true);
    const qreal tw = QFontMetricsF(f).horizontalAdvance(title);
    // The title is right-aligned, measured in the font it is drawn in, so it ends 14 pixels left
    // of the motif. With w 388 and d 52 it ends at x 310, where the underline also ends.
    drawText(p, QPointF(w - d - 26 - tw, 26), title, f, Navy, false);
    p.setPen(QPen(Sky, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(w - d - 26 - tw, 33), QPointF(w - d - 26, 33));
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(150, 180, 215));
    // The last row of the picture, drawn without antialiasing.
    p.drawLine(0, h - 1, w, h - 1);
}

void drawAboutBanner(QPainter& p) {
    // A three-stop diagonal gradient, filling only the 350 x 60 banner size.
    QLinearGradient g = linear(QPointF(0, 0), QPointF(350, 60), Navy, QColor(40, 150, 190));
    g.setColorAt(0.55, Ocean);
    p.fillRect(0, 0, 350, 60, g);
    // Texture: fine diagonal hatching, a dot grid and rings, so the ripples read well.
    p.setPen(QPen(QColor(255, 255, 255, 28), 1));
    // Lines start from x -60, so the left triangle is hatched too. Each rises 60 pixels over 60.
    for (int x = -60; x < 350; x += 5)
        p.drawLine(x, 60, x + 60, 0);
    use(p, Qt::NoPen, QColor(255, 255, 255, 50));
    for (int y = 6; y < 60; y += 9)
        for (int x = 200 + (y % 2) * 4; x < 350; x += 9)
            p.drawEllipse(QPointF(x, y), 1.1, 1.1);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 5; ++i) {
        // Ring alpha falls from 60 to 24 as the radius grows from 10 to 46.
        p.setPen(QPen(QColor(255, 255, 255, 60 - i * 9), 1.5));
        p.drawEllipse(QPointF(300, 30), 10 + i * 9, 10 + i * 9);
    }
    softDisc(p, QPointF(60, 10), 60, QColor(150, 210, 255, 70));
    wave(p, 350, 46, 5, 0.4, QColor(255, 255, 255, 35), 60);
    cardStack(p, QPointF(316, 30), 22, 2, 20);
    drawText(p, QPointF(16, 37), QStringLiteral("Zanvoro名片管理系统 V2.0"), pixelFont(SerifFamily, 18, true),
             Qt::white);
}

void drawZipBanner(QPainter& p) {
    fillGradient(p, QColor(196, 36, 40), QColor(238, 120, 60), false);
    softDisc(p, QPointF(330, 0), 80, QColor(255, 255, 255, 40));
    wave(p, 396, 32, 3, 0.6, QColor(255, 255, 255, 28), 41);
    // An envelope with a postmark and its cancellation lines.
    const QRectF envelope(328, 8, 38, 25);
    use(p, QPen(QColor(150, 30, 30), 1), QColor(255, 250, 240));
    p.drawRect(envelope);
    p.setBrush(Qt::NoBrush);
    // The flap meets 13 pixels below the top of the envelope.
    p.drawPolyline(QPolygonF({envelope.topLeft(), QPointF(envelope.center().x(), envelope.top() + 13),
                              envelope.topRight()}));
    p.setPen(QPen(QColor(196, 36, 40), 1.5));
    // The postmark over the envelope's top right corner. The envelope spans x 328 to 366.
    p.drawEllipse(QPointF(362, 12), 7, 7);
    p.setPen(QPen(QColor(255, 255, 255, 200), 1.5));
    for (int i = 0; i < 3; ++i) {
        // Three wavy cancellation lines left of the envelope, 6 pixels apart.
        QPainterPath line(QPointF(292, 14 + i * 6));
        line.cubicTo(QPointF(300, 10 + i * 6), QPointF(308, 18 + i * 6), QPointF(318, 14 + i * 6));
        p.drawPath(line);
    }
    // Six postal-code boxes under the title.
    use(p, QPen(QColor(255, 255, 255, 170), 1), Qt::NoBrush);
    // Six 10 x 12 boxes at 14-pixel steps from x 150.
    for (int i = 0; i < 6; ++i)
        p.drawRect(QRectF(150 + i * 14, 14, 10, 12));
    use(p, Qt::NoPen, QColor(255, 255, 255, 230));
    p.drawRoundedRect(QRectF(14, 11, 4, 19), 2, 2);
    drawText(p, QPointF(26, 28), QStringLiteral("邮编区号查询"), pixelFont(SansFamily, 17, true), Qt::white);
}

void drawAppIcon(QPainter& p) {
    // A second card peeks out behind the main one.
    use(p, Qt::NoPen, QColor(210, 150, 60));
    p.save();
    p.translate(34, 28);
    p.rotate(-12);
    p.drawRoundedRect(QRectF(-27, -17, 54, 34), 5, 5);
    p.restore();
    const QRectF card(3, 18, 58, 38);
    p.setBrush(QColor(0, 0, 0, 60));
    // A shadow 1 right and 2 down, drawn before the card.
    p.drawRoundedRect(card.translated(1, 2), 6, 6);
    p.setBrush(linear(card.topLeft(), card.bottomRight(), Sky, Navy));
    p.drawRoundedRect(card, 6, 6);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(18, 32), 5.5, 5.5);
    p.drawChord(QRectF(8.5, 38.5, 19, 20), 0, 180 * 16);
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawRoundedRect(QRectF(32, 28, 23, 4), 2, 2);
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawRoundedRect(QRectF(32, 36, 18, 3), 1.5, 1.5);
    p.drawRoundedRect(QRectF(32, 43, 21, 3), 1.5, 1.5);
}

// 16 x 16 icon for the table view: a header row over a 3 x 2 grid.
void drawGridIcon(QPainter& p) {
    // Antialiasing off keeps 1-pixel lines on whole pixels in a 16-pixel icon.
    p.setRenderHint(QPainter::Antialiasing, false);
    use(p, Qt::NoPen, Qt::white);
    p.drawRect(1, 2, 14, 12);
    p.setBrush(Ocean);
    p.drawRect(1, 2, 14, 4);
    use(p, QColor(80, 110, 150), Qt::NoBrush);
    // With a pen, drawRect(1, 2, 13, 11) outlines a 14 x 12 area, the same area as the fill above.
    p.drawRect(1, 2, 13, 11);
    // One horizontal and two vertical lines split the body under the header into 3 x 2 cells.
    p.drawLine(2, 9, 13, 9);
    p.drawLine(6, 6, 6, 12);
    p.drawLine(10, 6, 10, 12);
}

// 16 x 16 icon for the card view: a tiny card with a portrait and lines.
void drawCardIcon(QPainter& p) {
    use(p, QPen(QColor(80, 110, 150), 1), QColor(250, 252, 255));
    // Half-pixel coordinates keep the 1-pixel outline crisp.
    p.drawRoundedRect(QRectF(0.5, 2.5, 15, 11), 2, 2);
    use(p, Qt::NoPen, Ocean);
    p.drawEllipse(QPointF(4.5, 6.5), 1.8, 1.8);
    p.drawChord(QRectF(1.8, 8.5, 5.4, 5), 0, 180 * 16);
    p.setBrush(QColor(210, 150, 60));
    p.drawRect(QRectF(8, 5, 6, 2));
    p.setBrush(QColor(130, 145, 165));
    p.drawRect(QRectF(8, 8, 5, 1));
    p.drawRect(QRectF(8, 10, 6, 1));
}

} // namespace

int main(int argc, char* argv[]) {
    // Overrides any platform setting before QGuiApplication is made, so the tool runs with no
    // display. Text drawing needs the GUI application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output-folder>\n", argv[0]);
        return 2;
    }
    outDir = QString::fromLocal8Bit(argv[1]);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(outDir)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    // Each size given here is the picture's size. paint picks JPEG or PNG from the name.
    paint(QStringLiteral("login.jpg"), 285, 188, drawLogin);
    paint(QStringLiteral("banner_main.jpg"), 784, 89, drawMainBanner);
    paint(QStringLiteral("card.jpg"), 400, 230, drawCard);
    paint(QStringLiteral("banner_addcard.jpg"), 550, 41, drawAddCardBanner);
    paint(QStringLiteral("query.jpg"), 96, 120, drawQuery);
    // Builds a drawing function that captures title and motif by value, to fit paint's
    // single-painter signature. The titles are UTF-8 literals, read with fromUtf8.
    const auto maintenance = [](const char* title, Motif kind) {
        return [=](QPainter& p) { drawMaintenanceBanner(p, QString::fromUtf8(title), kind); };
    };
    paint(QStringLiteral("banner_backup.jpg"), 388, 81, maintenance("数据备份", Motif::Backup));
    paint(QStringLiteral("banner_restore.jpg"), 388, 91, maintenance("数据还原", Motif::Restore));
    paint(QStringLiteral("banner_init.jpg"), 388, 83, maintenance("系统初始化", Motif::Init));
    paint(QStringLiteral("banner_upgrade.jpg"), 388, 60, maintenance("数据升级", Motif::Upgrade));
    paint(QStringLiteral("banner_about.jpg"), 350, 60, drawAboutBanner);
    paint(QStringLiteral("banner_zip.jpg"), 396, 41, drawZipBanner);
    paint(QStringLiteral("app_icon.png"), 64, 64, drawAppIcon);
    paint(QStringLiteral("tab_grid.png"), 16, 16, drawGridIcon);
    paint(QStringLiteral("tab_card.png"), 16, 16, drawCardIcon);
    // Each picture has been tried; any failed save makes the exit code 1.
    return allOk ? 0 : 1;
}
