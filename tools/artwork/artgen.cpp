// frameloom_artgen: draws the program's artwork and writes it, with a Qt
// resource list, into the folder given as the first argument:
//   wallpaper.png        800 × 622, key green (0,255,0) on the rounded corners only
//   btn_<name>.png       a glyph strip of four cells (up, disabled, down, pressed)
//   lamp.png             the lit mode lamp, 55 × 11
//   icon_<n>.png         the application icon at n × n
//   artwork.qrc          the resource list of all of them
// The wallpaper, the strips and the lamp are also drawn for screens of 150 %
// and 200 % ("wallpaper@1.5x.png", "btn_<name>@2x.png", ...): the same
// drawing with that many more pixels (sizes rounded up; a strip's cells each
// rounded up alike). Those carry see-through pixels as alpha, antialiased
// along the outline, instead of the key colour of the 1× pictures.
// Everything is drawn from this file alone (no input files), so the same
// build always makes the same pictures. Theme: dark slate and steel, with the
// window's steel blue as the accent.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

const QColor kKey(0, 255, 0);
// The scales the pictures are drawn at, with the suffix of their file names.
struct Scale {
    double factor;
    const char* suffix;
};
const Scale kScales[] = {{1.0, ""}, {1.5, "@1.5x"}, {2.0, "@2x"}};
constexpr int kWidth = 800;
constexpr int kHeight = 622;
constexpr int kCornerRadius = 10;

// Window colours (the panels' scheme) and the artwork's own shades.
const QColor kPageFace(148, 155, 161);
const QColor kCommandFace(225, 231, 237);
// The face colours given as a button's parent are painted behind its antialiased edge. They have
// to equal the panel the button sits on, or a fringe of the wrong shade shows.
const QColor kViewFace(180, 185, 194);
const QColor kHeaderFace(92, 121, 165);
const QColor kOutputFace(105, 112, 118);
const QColor kSlateTop(47, 54, 63);
const QColor kSlateBottom(31, 36, 43);
const QColor kBandTop(78, 89, 104);
const QColor kBandBottom(52, 60, 71);
const QColor kAccent(92, 121, 165);
const QColor kAccentLit(126, 172, 232);
const QColor kIconLight(226, 233, 241);
const QColor kIconDim(112, 118, 126);

// The numbers are the cell positions in a strip. strip() casts 0 to 3 to this type, and
// renderCell() uses s >= Down to mean down or pressed, so values and order must stay together.
enum class State { Up = 0, Disabled = 1, Down = 2, Pressed = 3 };

enum class Plate {
    Command,  // command bar tile, sits on the wallpaper
    Title,    // small round title button
    Tab,      // tab with rounded top corners
    Round,    // round transport button
    Accent,   // captioned blue command button
    Light,    // captioned light button (dark caption)
    Small,    // small captioned steel button
    Radio,    // LARGE/SMALL selector
};

enum class Icon {
    None,
    Movie,
    Still,
    Link,
    DeleteFile,
    DeleteAll,
    Help,
    Web,
    Exit,
    Open,
    Save,
    SaveAll,
    Close,
    Minimise,
    Play,
    Stop,
    Back,
    Next,
    Repeat,
    Preview,
};

struct ButtonArt {
    const char* name;
    int x, y, w, h;  // x, y: place on the wallpaper, for the tiles drawn over it
    Plate plate;
    Icon icon;
    bool transparent;
    QColor parent;  // background of a transparent button's parent; invalid: the wallpaper
};

QPainterPath roundedRect(const QRectF& r, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

// The gradient runs over the height of r, not of the path, so r should match the shape if it is to
// show both end colours. Below and above r the end colours simply continue.
void fillPath(QPainter& p, const QPainterPath& path, const QColor& top, const QColor& bottom, const QRectF& r)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillPath(path, g);
}

// Pixels of a picture of logical size w × h at scale s: rounded up, so the
// drawing always fits.
QSize devicePixels(qreal w, qreal h, double s)
{
    return {int(std::ceil(w * s - 1e-9)), int(std::ceil(h * s - 1e-9))};
}

// The device pixel at which a picture placed at (x, y) on the wallpaper
// starts at scale s, rounded as the window rounds it.
QPoint devicePlace(int x, int y, double s)
{
    return {int(std::lround(x * s)), int(std::lround(y * s))};
}

// A fine grain over every drawn pixel: up to two levels of brightness up or
// down per device pixel, the matte finish of the slate and steel. Each scale
// draws it at its own resolution, so a larger screen gets a finer grain, as
// it gets finer outlines. origin: the picture's place in the window in
// device pixels (the grain of a tile then continues the wallpaper's).
// Key-coloured pixels of a keyed picture and see-through pixels stay as they
// are, and no pixel becomes the key.
void addGrain(QImage& image, QPoint origin, bool keyed)
{
    const QRgb key = kKey.rgb() & 0xffffff;
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = row[x];
            const int alpha = keyed ? 255 : qAlpha(pixel);
            if (alpha == 0 || (keyed && (pixel & 0xffffff) == key))
                continue;
            // A hash of the place (a finaliser of MurmurHash3): the same
            // build always draws the same grain.
            quint32 h = quint32(origin.x() + x) * 0x9E3779B1u ^ quint32(origin.y() + y) * 0x85EBCA77u;
            h ^= h >> 16;
            h *= 0x7FEB352Du;
            h ^= h >> 15;
            h *= 0x846CA68Bu;
            h ^= h >> 16;
            const int delta = (int(h % 5) - 2) * alpha / 255;
            auto shift = [&](int c) { return std::clamp(c + delta, 0, alpha); };
            QRgb out = qRgba(shift(qRed(pixel)), shift(qGreen(pixel)), shift(qBlue(pixel)), keyed ? 255 : alpha);
            if (keyed && (out & 0xffffff) == key)
                out = qRgb(0, 254, 0);
            row[x] = out;
        }
    }
}

// Keeps of image (premultiplied, drawn at scale s) only what lies inside
// shape, with the outline's coverage as alpha.
void cutToShape(QImage& image, const QPainterPath& shape, double s)
{
    QImage inside(image.size(), QImage::Format_ARGB32_Premultiplied);
    inside.fill(Qt::transparent);
    QPainter m(&inside);
    m.setRenderHint(QPainter::Antialiasing);
    m.scale(s, s);
    m.fillPath(shape, Qt::white);
    m.end();
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(0, 0, inside);
}

// ---- wallpaper ------------------------------------------------------------

void recessedPlate(QPainter& p, const QRectF& r, qreal radius, const QColor& top, const QColor& bottom)
{
    const QPainterPath path = roundedRect(r, radius);
    fillPath(p, path, top, bottom, r);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(18, 21, 26, 200), 1));
    // Moving the outline in by half a pixel centres the 1-pixel pen on whole pixels, which keeps
    // straight edges sharp.
    p.drawPath(roundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius));
    p.setPen(QPen(QColor(255, 255, 255, 28), 1));
    // A faint light line in the pixel row just below the plate gives the sunken look. For a plate
    // from y 35 with height 78 it is drawn at 113.5 and fills row 113. It stops short of both
    // rounded corners.
    p.drawLine(QPointF(r.left() + radius, r.bottom() + 0.5), QPointF(r.right() - radius, r.bottom() + 0.5));
}

void brandMark(QPainter& p, const QRectF& r)
{
    // A film frame crossed by loom threads.
    p.save();
    // The save and restore around this drawing keep its pens and brushes from leaking into the
    // caller's next shapes.
    const QPainterPath frame = roundedRect(r, 4);
    fillPath(p, frame, kAccentLit, kAccent, r);
    p.setPen(QPen(QColor(20, 30, 45, 160), 1));
    p.drawPath(frame);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(25, 34, 48));
    for (int i = 0; i < 4; ++i) {
        // Spreads four holes over the width less 3 pixels at each side. In the 28-pixel mark the
        // step is 22 / 4 = 5.5, so the holes start 4, 9.5, 15 and 20.5 pixels from the left edge.
        const qreal x = r.left() + 3 + i * (r.width() - 6) / 4.0;
        p.drawRect(QRectF(x + 1, r.top() + 2, 2.5, 2.5));
        p.drawRect(QRectF(x + 1, r.bottom() - 4.5, 2.5, 2.5));
    }
    p.setPen(QPen(QColor(255, 255, 255, 220), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(r.left() + 4, r.center().y() + 3), QPointF(r.right() - 4, r.center().y() - 3));
    p.drawLine(QPointF(r.left() + 4, r.center().y() - 3), QPointF(r.right() - 4, r.center().y() + 3));
    p.restore();
}

QImage wallpaper(double s)
{
    const bool keyed = s == 1.0;
    QImage image(devicePixels(kWidth, kHeight, s), keyed ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    image.fill(keyed ? kKey : QColor(Qt::transparent));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(s, s);

    const QRectF body(0, 0, kWidth, kHeight);
    const QPainterPath outline = roundedRect(body, kCornerRadius);
    if (keyed) {
        // Body, clipped to the rounded outline; the corners keep the key
        // colour. The outline is filled without antialiasing so that no blend
        // of green and slate lies inside the shape.
        p.setRenderHint(QPainter::Antialiasing, false);
        fillPath(p, outline, kSlateTop, kSlateBottom, body);
        p.setRenderHint(QPainter::Antialiasing);
        p.setClipPath(outline);
    } else {
        // The whole rectangle; the outline is cut once at the end, so that
        // its edge pixels carry exactly their coverage.
        QPainterPath all;
        all.addRect(body);
        fillPath(p, all, kSlateTop, kSlateBottom, body);
    }

    // Title band (the drag band) with a soft sheen.
    const QRectF band(0, 0, kWidth, 36);
    fillPath(p, QPainterPath([&] {
                 QPainterPath b;
                 b.addRect(band);
                 return b;
             }()),
             kBandTop, kBandBottom, band);
    p.fillRect(QRectF(0, 0, kWidth, 1), QColor(255, 255, 255, 60));
    p.fillRect(QRectF(0, 36, kWidth, 1), QColor(14, 16, 20));
    p.fillRect(QRectF(0, 37, kWidth, 1), QColor(255, 255, 255, 18));
    brandMark(p, QRectF(14, 8, 28, 20));
    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(15);
    title.setBold(true);
    title.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    p.setFont(title);
    p.setPen(QColor(12, 16, 22, 170));
    p.drawText(QPointF(53, 24), QStringLiteral("FRAMELOOM"));
    p.setPen(QColor(230, 236, 244));
    p.drawText(QPointF(52, 23), QStringLiteral("FRAMELOOM"));
    const qreal titleEnd = 52 + QFontMetricsF(title).horizontalAdvance(QStringLiteral("FRAMELOOM"));
    QFont sub(QStringLiteral("DejaVu Sans"));
    sub.setPixelSize(10);
    p.setFont(sub);
    p.setPen(QColor(150, 166, 188));
    p.drawText(QPointF(titleEnd + 12, 22), QStringLiteral("panel animation studio"));
    // Title-button well.
    recessedPlate(p, QRectF(746, 5, 46, 20), 10, QColor(36, 42, 50), QColor(46, 53, 63));

    // Command bar groups: mode, sources, help and exit, files.
    const QColor groupTop(40, 46, 55), groupBottom(33, 38, 46);
    recessedPlate(p, QRectF(40, 35, 168, 78), 7, groupTop, groupBottom);
    recessedPlate(p, QRectF(215, 35, 122, 63), 7, groupTop, groupBottom);
    recessedPlate(p, QRectF(334, 35, 170, 63), 7, groupTop, groupBottom);
    recessedPlate(p, QRectF(512, 35, 180, 63), 7, groupTop, groupBottom);
    // Lamp slots under the mode buttons (the lit lamp covers them).
    for (int x : {44, 94, 144}) {
        const QRectF slot(x + 1, 98, 53, 11);
        recessedPlate(p, slot.adjusted(4, 2, -4, -2), 3, QColor(22, 26, 31), QColor(30, 35, 41));
    }

    // Work area: a tab rail, the page frame and the output column.
    recessedPlate(p, QRectF(22, 112, 478, 397), 6, QColor(37, 43, 51), QColor(32, 37, 44));
    recessedPlate(p, QRectF(499, 112, 279, 397), 6, QColor(37, 43, 51), QColor(32, 37, 44));
    p.fillRect(QRectF(28, 139, 469, 1), QColor(14, 16, 20));
    // Lower command panels' frame and the status strip.
    recessedPlate(p, QRectF(19, 504, 763, 78), 6, QColor(37, 43, 51), QColor(32, 37, 44));
    recessedPlate(p, QRectF(19, 585, 763, 22), 5, QColor(26, 30, 36), QColor(30, 35, 41));
    // Between the output panels and the frame panel: the unit's panel at
    // rest, a field of unlit pixels. It stays below the SMALL panel shown
    // alone (164..264) and lies wholly under it in link mode (244..344), so
    // no panel ever cuts it.
    recessedPlate(p, QRectF(509, 270, 258, 72), 6, QColor(22, 26, 31), QColor(27, 31, 37));
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 40; ++col) {
            const qreal glow = 0.5 + 0.5 * std::sin(col * 0.21 + row * 0.37);
            p.setBrush(QColor(40 + int(14 * glow), 50 + int(18 * glow), 64 + int(26 * glow)));
            p.drawEllipse(QRectF(517 + col * 6.2, 276 + row * 6.2, 3.6, 3.6));
        }
    p.setBrush(Qt::NoBrush);
    // Output transport well.
    recessedPlate(p, QRectF(509, 433, 258, 70), 8, QColor(28, 32, 38), QColor(36, 41, 49));

    // A thin rim just inside the outline.
    p.setClipping(false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 30), 1));
    p.drawPath(roundedRect(body.adjusted(1.5, 1.5, -1.5, -1.5), kCornerRadius - 1));
    p.end();
    if (!keyed) {
        cutToShape(image, outline, s);
        return image;
    }

    // Anything the antialiased details left in the corners becomes key again.
    QImage mask(kWidth, kHeight, QImage::Format_RGB32);
    mask.fill(Qt::black);
    QPainter m(&mask);
    m.setRenderHint(QPainter::Antialiasing, false);
    m.fillPath(outline, Qt::white);
    m.end();
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        const auto* inside = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            if ((inside[x] & 0xffffff) == 0)
                row[x] = kKey.rgb();
            else if ((row[x] & 0xffffff) == (kKey.rgb() & 0xffffff))
                row[x] = qRgb(0, 254, 0);  // never the key inside the window
        }
    }
    return image;
}

// ---- icons ----------------------------------------------------------------

void drawIcon(QPainter& p, Icon icon, const QRectF& box, const QColor& colour)
{
    const qreal s = box.width() / 24.0;  // design grid: 24 units
    auto P = [&](qreal x, qreal y) { return QPointF(box.left() + x * s, box.top() + y * s); };
    auto R = [&](qreal x, qreal y, qreal w, qreal h) { return QRectF(P(x, y), QSizeF(w * s, h * s)); };
    QPen pen(colour, 1.8 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    auto poly = [&](std::initializer_list<QPointF> pts, bool fill) {
        QPainterPath path;
        bool first = true;
        for (const QPointF& q : pts) {
            if (first)
                path.moveTo(q);
            else
                path.lineTo(q);
            first = false;
        }
        path.closeSubpath();
        if (fill)
            p.fillPath(path, colour);
        else
            p.drawPath(path);
    };

    switch (icon) {
    case Icon::None:
        break;
    case Icon::Movie: {
        p.drawRoundedRect(R(2, 5, 20, 14), 2 * s, 2 * s);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        for (int i = 0; i < 5; ++i) {
            p.drawRect(R(3.5 + i * 3.8, 6.3, 1.8, 1.6));
            p.drawRect(R(3.5 + i * 3.8, 16.1, 1.8, 1.6));
        }
        poly({P(10, 9), P(15.5, 12), P(10, 15)}, true);
        break;
    }
    case Icon::Still:
        p.drawRoundedRect(R(2.5, 4.5, 19, 15), 2 * s, 2 * s);
        poly({P(4.5, 17.5), P(10, 11), P(13.5, 14.5), P(16, 12.5), P(19.5, 17.5)}, true);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(P(16.5, 8.5), 1.8 * s, 1.8 * s);
        break;
    case Icon::Link:
        p.drawRoundedRect(R(1.5, 7, 13, 10), 2 * s, 2 * s);
        p.drawRoundedRect(R(15.5, 8.5, 7, 7), 1.5 * s, 1.5 * s);
        p.drawLine(P(11, 12), P(19, 12));
        break;
    case Icon::DeleteFile:
        poly({P(5, 2.5), P(14, 2.5), P(19, 7.5), P(19, 21.5), P(5, 21.5)}, false);
        p.drawLine(P(14, 2.5), P(14, 7.5));
        p.drawLine(P(14, 7.5), P(19, 7.5));
        p.drawLine(P(9, 12), P(15, 18));
        p.drawLine(P(15, 12), P(9, 18));
        break;
    case Icon::DeleteAll:
        p.drawLine(P(4, 6), P(20, 6));
        p.drawLine(P(9.5, 6), P(10, 3.5));
        p.drawLine(P(10, 3.5), P(14, 3.5));
        p.drawLine(P(14, 3.5), P(14.5, 6));
        poly({P(6, 6), P(18, 6), P(16.8, 21), P(7.2, 21)}, false);
        p.drawLine(P(10, 9.5), P(10.3, 18));
        p.drawLine(P(14, 9.5), P(13.7, 18));
        break;
    case Icon::Help: {
        p.drawEllipse(P(12, 12), 9.5 * s, 9.5 * s);
        QPainterPath q;
        q.moveTo(P(8.8, 9.4));
        q.cubicTo(P(8.8, 5.6), P(15.4, 5.4), P(15.4, 9.3));
        q.cubicTo(P(15.4, 11.8), P(12, 12), P(12, 14.6));
        p.drawPath(q);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(P(12, 17.6), 1.3 * s, 1.3 * s);
        break;
    }
    case Icon::Web:
        p.drawEllipse(P(12, 12), 9.5 * s, 9.5 * s);
        p.drawEllipse(P(12, 12), 4.2 * s, 9.5 * s);
        p.drawLine(P(2.5, 12), P(21.5, 12));
        p.drawLine(P(4.2, 7), P(19.8, 7));
        p.drawLine(P(4.2, 17), P(19.8, 17));
        break;
    case Icon::Exit: {
        QPainterPath arc;
        arc.arcMoveTo(R(3, 4, 18, 18), 60);
        arc.arcTo(R(3, 4, 18, 18), 60, 300);
        p.drawPath(arc);
        p.drawLine(P(12, 2.5), P(12, 12));
        break;
    }
    case Icon::Open:
        poly({P(2.5, 6), P(9, 6), P(11, 8), P(20.5, 8), P(20.5, 19.5), P(2.5, 19.5)}, false);
        p.drawLine(P(12, 17), P(12, 11));
        poly({P(9, 13.5), P(12, 10.5), P(15, 13.5)}, false);
        break;
    case Icon::Save:
        poly({P(3.5, 3.5), P(17, 3.5), P(20.5, 7), P(20.5, 20.5), P(3.5, 20.5)}, false);
        p.drawRect(R(7.5, 3.5, 8, 5.5));
        p.drawRoundedRect(R(7, 13, 10, 7.5), 1 * s, 1 * s);
        break;
    case Icon::SaveAll:
        poly({P(6.5, 6.5), P(17.5, 6.5), P(20.5, 9.5), P(20.5, 21), P(6.5, 21)}, false);
        p.drawRect(R(9.5, 6.5, 6.5, 4.5));
        p.drawLine(P(3.5, 17.5), P(3.5, 3.5));
        p.drawLine(P(3.5, 3.5), P(15, 3.5));
        break;
    case Icon::Close:
        p.drawLine(P(7, 7), P(17, 17));
        p.drawLine(P(17, 7), P(7, 17));
        break;
    case Icon::Minimise:
        p.drawLine(P(7, 15), P(17, 15));
        break;
    case Icon::Play:
        poly({P(8, 5), P(19, 12), P(8, 19)}, true);
        break;
    case Icon::Stop:
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawRoundedRect(R(6.5, 6.5, 11, 11), 1.2 * s, 1.2 * s);
        break;
    case Icon::Back:
        poly({P(18, 6), P(9, 12), P(18, 18)}, true);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawRect(R(5.5, 6, 2.6, 12));
        break;
    case Icon::Next:
        poly({P(6, 6), P(15, 12), P(6, 18)}, true);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawRect(R(15.9, 6, 2.6, 12));
        break;
    case Icon::Repeat: {
        QPainterPath loop;
        loop.moveTo(P(6, 14));
        loop.lineTo(P(6, 10));
        loop.quadTo(P(6, 7.5), P(8.5, 7.5));
        loop.lineTo(P(17, 7.5));
        p.drawPath(loop);
        poly({P(15.5, 4.8), P(19, 7.5), P(15.5, 10.2)}, true);
        QPainterPath back;
        back.moveTo(P(18, 10));
        back.lineTo(P(18, 14));
        back.quadTo(P(18, 16.5), P(15.5, 16.5));
        back.lineTo(P(7, 16.5));
        p.drawPath(back);
        poly({P(8.5, 13.8), P(5, 16.5), P(8.5, 19.2)}, true);
        break;
    }
    case Icon::Preview:
        p.drawEllipse(P(10.5, 10.5), 6 * s, 6 * s);
        p.drawLine(P(15, 15), P(20, 20));
        break;
    }
}

// ---- buttons --------------------------------------------------------------

QPainterPath plateShape(const ButtonArt& b)
{
    // The outline is in cell coordinates and is used for the fill, the rim and the key mask, so a
    // change here moves all three. The half-pixel insets keep the 1-pixel rim inside the cell.
    const QRectF r(0, 0, b.w, b.h);
    switch (b.plate) {
    case Plate::Round:
    case Plate::Title:
    case Plate::Radio: {
        QPainterPath path;
        // A circle as wide as the shorter side, centred in the cell. The 16 x 17 selector gets a
        // diameter of 16 placed 0.5 lower, and 15 after the inset.
        const qreal d = std::min(b.w, b.h);
        path.addEllipse(QRectF((b.w - d) / 2.0, (b.h - d) / 2.0, d, d).adjusted(0.5, 0.5, -0.5, -0.5));
        return path;
    }
    case Plate::Tab: {
        QPainterPath path;
        // Inset at the left, top and right but not at the bottom, so the tab runs down to the
        // cell's last row and joins the page below.
        const QRectF t = r.adjusted(1, 1, -1, 0);
        const qreal rad = 6;
        path.moveTo(t.bottomLeft());
        path.lineTo(t.left(), t.top() + rad);
        // The control point is the square corner itself, which bends the line into a rounded one
        // from 6 pixels below it to 6 pixels beside it.
        path.quadTo(t.topLeft(), QPointF(t.left() + rad, t.top()));
        path.lineTo(t.right() - rad, t.top());
        path.quadTo(t.topRight(), QPointF(t.right(), t.top() + rad));
        path.lineTo(t.bottomRight());
        path.closeSubpath();
        return path;
    }
    case Plate::Command:
        return roundedRect(r.adjusted(1.5, 1.5, -1.5, -1.5), 6);
    case Plate::Small:
        return roundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 4);
    case Plate::Accent:
    case Plate::Light:
        return roundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 7);
    }
    return {};
}

// The colours of one plate in one state: the ends of the vertical gradient, the 1-pixel outline
// and the icon.
struct Shades {
    QColor top, bottom, rim, icon;
};

Shades shadesFor(const ButtonArt& b, State s)
{
    switch (b.plate) {
    case Plate::Command:
    case Plate::Title:
    case Plate::Round:
        switch (s) {
        case State::Up:
            return {QColor(92, 104, 120), QColor(58, 66, 78), QColor(20, 24, 29), kIconLight};
        case State::Disabled:
            return {QColor(60, 66, 75), QColor(48, 53, 61), QColor(30, 34, 40), kIconDim};
        case State::Down:
            return {QColor(74, 104, 146), QColor(52, 76, 110), QColor(18, 26, 40), QColor(255, 255, 255)};
        case State::Pressed:
            return {QColor(44, 52, 62), QColor(66, 76, 90), QColor(14, 17, 21), QColor(200, 214, 232)};
        }
        break;
    case Plate::Tab:
        switch (s) {
        case State::Up:
            return {QColor(88, 98, 112), QColor(66, 74, 86), QColor(22, 26, 31), kIconLight};
        case State::Disabled:
            return {QColor(62, 68, 77), QColor(54, 60, 68), QColor(30, 34, 40), kIconDim};
        case State::Down:
            return {QColor(118, 150, 198), QColor(84, 112, 156), QColor(36, 50, 74), kIconLight};
        case State::Pressed:
            return {QColor(60, 68, 80), QColor(80, 90, 104), QColor(18, 21, 26), kIconLight};
        }
        break;
    case Plate::Accent:
        switch (s) {
        case State::Up:
            return {QColor(112, 146, 196), QColor(70, 98, 140), QColor(36, 52, 78), kIconLight};
        case State::Disabled:
            return {QColor(212, 217, 224), QColor(190, 196, 205), QColor(150, 156, 166), kIconDim};
        case State::Down:
            return {QColor(60, 90, 136), QColor(84, 120, 172), QColor(28, 42, 66), kIconLight};
        case State::Pressed:
            return {QColor(54, 80, 120), QColor(78, 110, 158), QColor(24, 36, 58), kIconLight};
        }
        break;
    case Plate::Light:
        switch (s) {
        case State::Up:
            return {QColor(250, 252, 254), QColor(206, 213, 222), QColor(132, 140, 150), kIconLight};
        case State::Disabled:
            return {QColor(232, 235, 239), QColor(218, 222, 228), QColor(170, 176, 184), kIconDim};
        case State::Down:
            return {QColor(196, 205, 216), QColor(226, 232, 238), QColor(120, 128, 138), kIconLight};
        case State::Pressed:
            return {QColor(190, 198, 208), QColor(220, 226, 233), QColor(110, 118, 128), kIconLight};
        }
        break;
    case Plate::Small:
        switch (s) {
        case State::Up:
            return {QColor(140, 150, 164), QColor(100, 110, 124), QColor(40, 46, 54), kIconLight};
        case State::Disabled:
            return {QColor(168, 174, 182), QColor(150, 156, 164), QColor(70, 76, 84), kIconDim};
        case State::Down:
            return {QColor(92, 104, 120), QColor(124, 136, 152), QColor(36, 42, 50), kIconLight};
        case State::Pressed:
            return {QColor(86, 96, 110), QColor(118, 130, 146), QColor(32, 38, 46), kIconLight};
        }
        break;
    case Plate::Radio:
        switch (s) {
        case State::Up:
            return {QColor(236, 240, 245), QColor(190, 198, 208), QColor(70, 78, 88), kIconLight};
        case State::Disabled:
            return {QColor(190, 194, 200), QColor(170, 175, 182), QColor(120, 126, 134), kIconDim};
        case State::Down:
            return {kAccentLit, kAccent, QColor(30, 44, 66), QColor(255, 255, 255)};
        case State::Pressed:
            return {kAccent, kAccentLit, QColor(30, 44, 66), QColor(255, 255, 255)};
        }
        break;
    }
    return {};
}

// One cell of b in state st, drawn at scale s over background (a picture of
// the cell's size in device pixels).
QImage renderCell(const ButtonArt& b, State st, const QImage& background, double s)
{
    // Transparent buttons above 1× are drawn on nothing and cut to their
    // plate at the end, so that the outline's pixels carry their coverage as
    // alpha; their plate's fills may therefore cover the whole cell.
    const bool cutLater = b.transparent && s > 1.0;
    QImage cell = background.copy();
    QPainter p(&cell);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(s, s);
    const QPainterPath shape = plateShape(b);
    const Shades c = shadesFor(b, st);
    const QRectF r = shape.boundingRect();
    QPainterPath fillArea = shape;
    if (cutLater) {
        fillArea = QPainterPath();
        fillArea.addRect(QRectF(0, 0, b.w, b.h));
    }

    // Soft drop shadow under raised plates.
    if (!b.transparent && b.plate != Plate::Tab && (st == State::Up || st == State::Down))
        p.fillPath(shape.translated(0, 1), QColor(0, 0, 0, 70));
    fillPath(p, fillArea, c.top, c.bottom, r);
    if (st == State::Up) {
        // Upper sheen.
        QLinearGradient sheen(r.topLeft(), QPointF(r.left(), r.center().y()));
        sheen.setColorAt(0, QColor(255, 255, 255, 55));
        sheen.setColorAt(1, QColor(255, 255, 255, 0));
        p.fillPath(fillArea, sheen);
    }
    if (st == State::Down && b.plate != Plate::Tab && b.plate != Plate::Radio) {
        // The latched state glows from below in the accent colour.
        QRadialGradient glow(QPointF(r.center().x(), r.bottom()), r.width() * 0.7);
        glow.setColorAt(0, QColor(kAccentLit.red(), kAccentLit.green(), kAccentLit.blue(), 120));
        glow.setColorAt(1, QColor(kAccentLit.red(), kAccentLit.green(), kAccentLit.blue(), 0));
        p.fillPath(fillArea, glow);
    }
    p.setPen(QPen(c.rim, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
    if (b.plate == Plate::Radio && st >= State::Down) {
        const qreal d = std::min(b.w, b.h);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255));
        p.drawEllipse(QPointF(b.w / 2.0, b.h / 2.0), d * 0.18, d * 0.18);
    }

    if (b.icon != Icon::None) {
        qreal side = std::min(b.w, b.h);
        if (b.plate == Plate::Command)
            side = 26;
        else if (b.plate == Plate::Title)
            side = b.w;
        else
            side *= 0.62;
        QRectF box((b.w - side) / 2.0, (b.h - side) / 2.0, side, side);
        if (st == State::Pressed)
            box.translate(1, 1);
        if (st != State::Disabled) {
            QColor shadow(0, 0, 0, 110);
            drawIcon(p, b.icon, box.translated(0, 1), shadow);
        }
        drawIcon(p, b.icon, box, c.icon);
    }
    p.end();

    if (cutLater) {
        cutToShape(cell, shape, s);
    } else if (b.transparent) {
        // Key colour outside the hard outline; inside, never the key.
        QImage inside(b.w, b.h, QImage::Format_RGB32);
        inside.fill(Qt::black);
        QPainter m(&inside);
        m.fillPath(plateShape(b), Qt::white);
        m.end();
        for (int y = 0; y < b.h; ++y) {
            auto* row = reinterpret_cast<QRgb*>(cell.scanLine(y));
            const auto* in = reinterpret_cast<const QRgb*>(inside.constScanLine(y));
            for (int x = 0; x < b.w; ++x) {
                if ((in[x] & 0xffffff) == 0)
                    row[x] = kKey.rgb();
                else if ((row[x] & 0xffffff) == (kKey.rgb() & 0xffffff))
                    row[x] = qRgb(0, 254, 0);
            }
        }
    }
    return cell;
}

// The four cells of b side by side at scale s, over the wallpaper drawn at
// that scale (wall) or over the parent's colour.
QImage strip(const ButtonArt& b, const QImage& wall, double s)
{
    const QSize cellSize = devicePixels(b.w, b.h, s);
    const QPoint place = devicePlace(b.x, b.y, s);
    QImage background(cellSize, QImage::Format_RGB32);
    if (b.transparent && s > 1.0) {
        background = QImage(cellSize, QImage::Format_ARGB32_Premultiplied);
        background.fill(Qt::transparent);
    } else if (b.parent.isValid()) {
        background.fill(b.parent);
    } else {
        // Where the window puts the button.
        background = wall.copy(QRect(place, cellSize));
    }
    const QPoint origin = b.parent.isValid() || b.transparent ? QPoint(0, 0) : place;
    QImage out(cellSize.width() * 4, cellSize.height(), background.format());
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (int i = 0; i < 4; ++i) {
        QImage cell = renderCell(b, State(i), background, s);
        addGrain(cell, origin, b.transparent && s == 1.0);
        p.drawImage(i * cellSize.width(), 0, cell);
    }
    return out;
}

// ---- lamp and icon ---------------------------------------------------------

// The lit lamp, drawn over the wallpaper under the middle lamp so that it
// sits seamlessly on any of the three slots.
QImage lamp(const QImage& wall, double s)
{
    const QPoint place = devicePlace(94, 98, s);
    QImage image = wall.copy(QRect(place, devicePixels(55, 11, s)));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(s, s);
    const QRectF slot(5, 2, 45, 7);
    QRadialGradient halo(slot.center(), 28);
    halo.setColorAt(0, QColor(126, 200, 255, 120));
    halo.setColorAt(1, QColor(126, 200, 255, 0));
    p.fillRect(image.rect(), halo);
    const QPainterPath bar = roundedRect(slot, 3);
    fillPath(p, bar, QColor(196, 236, 255), QColor(70, 160, 240), slot);
    p.setPen(QPen(QColor(20, 60, 100), 1));
    p.drawPath(bar);
    p.fillRect(QRectF(9, 3, 37, 1.5), QColor(255, 255, 255, 150));
    p.end();
    addGrain(image, place, false);
    return image;
}

QImage appIcon(int size)
{
    // The icon uses real transparency around the tile and not the key colour.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The design grid is 64 units. Line widths below have a floor of one pixel: at size 16 the
    // scale is 0.25, and 1.2 x 0.25 = 0.3 would be too thin to see.
    const qreal s = size / 64.0;
    const QRectF tile(2 * s, 2 * s, 60 * s, 60 * s);
    const QPainterPath shape = roundedRect(tile, 12 * s);
    fillPath(p, shape, QColor(84, 96, 112), QColor(38, 44, 53), tile);
    p.setPen(QPen(QColor(16, 19, 24), std::max(1.0, 1.2 * s)));
    p.drawPath(shape);
    // The panel: a wide frame with a strip of lit pixels.
    const QRectF panel(9 * s, 20 * s, 46 * s, 24 * s);
    const QPainterPath screen = roundedRect(panel, 3 * s);
    fillPath(p, screen, QColor(24, 30, 40), QColor(14, 18, 24), panel);
    p.setPen(QPen(kAccentLit, std::max(1.0, 1.5 * s)));
    p.drawPath(screen);
    p.setPen(Qt::NoPen);
    const QColor lit[] = {QColor(255, 190, 70), QColor(126, 200, 255), QColor(150, 230, 140)};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 8; ++col) {
            // One pixel in four stays dark, and the gap moves right by one in each row: columns 0
            // and 4, then 1 and 5, then 2 and 6.
            const bool on = ((col + row * 3) % 4) != 0;
            // Colours change every three columns and shift by one with each row. The modulo keeps
            // the index within the three entries of lit.
            p.setBrush(on ? lit[(col / 3 + row) % 3] : QColor(40, 48, 60));
            p.drawRoundedRect(QRectF((12 + col * 5.1) * s, (23.5 + row * 6.2) * s, 3.6 * s, 4.2 * s), 0.8 * s, 0.8 * s);
        }
    // Loom threads over and under the panel.
    p.setPen(QPen(QColor(230, 236, 244), std::max(1.0, 2.2 * s), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(14 * s, 12 * s), QPointF(50 * s, 12 * s));
    p.drawLine(QPointF(14 * s, 52 * s), QPointF(50 * s, 52 * s));
    p.setPen(QPen(kAccentLit, std::max(1.0, 2.2 * s), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(20 * s, 8 * s), QPointF(20 * s, 16 * s));
    p.drawLine(QPointF(44 * s, 48 * s), QPointF(44 * s, 56 * s));
    return image;
}

// ---- the button table ------------------------------------------------------

std::vector<ButtonArt> buttons()
{
    const QColor none;  // drawn over the wallpaper
    std::vector<ButtonArt> list = {
        {"MinmizeBtn", 752, 8, 14, 14, Plate::Title, Icon::Minimise, false, none},
        {"QuitBtn", 772, 8, 14, 14, Plate::Title, Icon::Close, false, none},
        {"abbInPic", 50, 38, 50, 44, Plate::Command, Icon::Movie, false, none},
        {"PictBtn", 100, 38, 50, 44, Plate::Command, Icon::Still, false, none},
        {"LinkBtn", 150, 38, 50, 44, Plate::Command, Icon::Link, false, none},
        {"abbDelPic", 221, 38, 50, 44, Plate::Command, Icon::DeleteFile, false, none},
        {"abbInClr", 281, 38, 50, 44, Plate::Command, Icon::DeleteAll, false, none},
        {"abbHelp", 340, 38, 50, 44, Plate::Command, Icon::Help, false, none},
        {"abbHPAccess", 395, 38, 50, 44, Plate::Command, Icon::Web, false, none},
        {"abbEnd", 448, 38, 50, 44, Plate::Command, Icon::Exit, false, none},
        {"abbFLoad", 518, 38, 50, 44, Plate::Command, Icon::Open, false, none},
        {"abbFSave", 575, 38, 50, 44, Plate::Command, Icon::Save, false, none},
        {"abbFSaveAll", 636, 38, 50, 44, Plate::Command, Icon::SaveAll, false, none},
        {"SozaiBtn", 28, 116, 84, 24, Plate::Tab, Icon::None, false, none},
        {"KoukaBtn", 112, 116, 84, 24, Plate::Tab, Icon::None, false, none},
        {"TextBtn", 196, 116, 84, 24, Plate::Tab, Icon::None, false, none},
        {"LargeBtn", 0, 0, 16, 17, Plate::Radio, Icon::None, true, kPageFace},
        {"SmallBtn", 0, 0, 16, 15, Plate::Radio, Icon::None, true, kPageFace},
        {"abbInFrameBack", 0, 0, 27, 27, Plate::Round, Icon::Back, true, kViewFace},
        {"abbInFramePlay", 0, 0, 27, 27, Plate::Round, Icon::Play, true, kViewFace},
        {"abbInFrameStop", 0, 0, 27, 27, Plate::Round, Icon::Stop, true, kViewFace},
        {"abbInFrameNext", 0, 0, 27, 27, Plate::Round, Icon::Next, true, kViewFace},
        {"abbCutS", 0, 0, 72, 40, Plate::Accent, Icon::None, true, kCommandFace},
        {"abbCutE", 0, 0, 72, 40, Plate::Accent, Icon::None, true, kCommandFace},
        {"abbAreaResize", 0, 0, 72, 40, Plate::Light, Icon::None, true, kCommandFace},
        {"abbExecute", 0, 0, 86, 54, Plate::Accent, Icon::None, true, kCommandFace},
        {"abbDesideEfA", 0, 0, 120, 54, Plate::Accent, Icon::None, true, kCommandFace},
        {"abbUndo", 0, 0, 96, 54, Plate::Accent, Icon::None, true, kCommandFace},
        {"sbDesideEf", 0, 0, 27, 27, Plate::Round, Icon::Preview, true, kCommandFace},
        {"abbInsFont", 0, 0, 120, 54, Plate::Accent, Icon::None, true, kCommandFace},
        {"abbInsFontA", 0, 0, 120, 54, Plate::Accent, Icon::None, true, kCommandFace},
        {"abbUndo2", 0, 0, 96, 54, Plate::Accent, Icon::None, true, kCommandFace},
        {"abbMotionPlay", 0, 0, 120, 54, Plate::Accent, Icon::None, true, kCommandFace},
        // The frame-range dialog's buttons: wide enough for either language's caption.
        {"abbInsFontALL", 0, 0, 96, 40, Plate::Accent, Icon::None, true, kCommandFace},
        {"abbInsFontS", 0, 0, 120, 40, Plate::Accent, Icon::None, true, kCommandFace},
        {"abbInsFontC", 0, 0, 96, 40, Plate::Accent, Icon::None, true, kCommandFace},
        {"abbOutPreDel", 0, 0, 56, 20, Plate::Small, Icon::None, true, kOutputFace},
        {"abbOutPreClr", 0, 0, 56, 20, Plate::Small, Icon::None, true, kOutputFace},
        {"SmlDelBtn", 0, 0, 56, 20, Plate::Small, Icon::None, true, kOutputFace},
        {"SmlClrBtn", 0, 0, 56, 20, Plate::Small, Icon::None, true, kOutputFace},
        {"abbOutPrePlay", 526, 444, 50, 50, Plate::Round, Icon::Play, true, none},
        {"abbOutPreStop", 586, 444, 50, 50, Plate::Round, Icon::Stop, true, none},
        {"abbOutPreBack", 650, 464, 27, 27, Plate::Round, Icon::Back, true, none},
        {"abbOutPreNext", 686, 464, 27, 27, Plate::Round, Icon::Next, true, none},
        {"abbOutPreRep", 722, 464, 27, 27, Plate::Round, Icon::Repeat, true, none},
    };
    return list;
}

// Adds the name to written only after the file has been saved, so the resource list built from it
// holds no picture that failed. The bare name is stored, since the list lies in the same folder.
bool save(const QImage& image, const QString& folder, const QString& name, QStringList& written)
{
    const QString path = folder + QLatin1Char('/') + name;
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "frameloom_artgen: cannot write %s\n", qPrintable(path));
        return false;
    }
    written << name;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: frameloom_artgen OUTPUT_FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "frameloom_artgen: cannot create %s\n", argv[1]);
        return 1;
    }
    QStringList written;
    bool ok = true;
    for (const Scale& scale : kScales) {
        const QString suffix = QLatin1String(scale.suffix);
        // The tiles and the lamp are drawn over the wallpaper without its
        // grain; each gets its own.
        const QImage wall = wallpaper(scale.factor);
        QImage grained = wall;
        addGrain(grained, QPoint(0, 0), scale.factor == 1.0);
        ok = save(grained, folder, QStringLiteral("wallpaper%1.png").arg(suffix), written) && ok;
        for (const ButtonArt& b : buttons())
            ok = save(strip(b, wall, scale.factor), folder,
                      QStringLiteral("btn_%1%2.png").arg(QLatin1String(b.name), suffix), written)
                 && ok;
        ok = save(lamp(wall, scale.factor), folder, QStringLiteral("lamp%1.png").arg(suffix), written) && ok;
    }
    for (int size : {16, 32, 48, 64, 128, 256})
        ok = save(appIcon(size), folder, QStringLiteral("icon_%1.png").arg(size), written) && ok;
    if (!ok)
        return 1;

    QFile qrc(folder + QStringLiteral("/artwork.qrc"));
    if (!qrc.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "frameloom_artgen: cannot write artwork.qrc\n");
        return 1;
    }
    QTextStream out(&qrc);
    out << "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/artwork\">\n";
    for (const QString& name : written)
        out << "  <file>" << name << "</file>\n";
    out << "</qresource>\n</RCC>\n";
    return 0;
}
