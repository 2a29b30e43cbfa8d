/*
 * Draws the pictures for the option groups and injector types with QPainter and saves those that
 * are absent from the data folders. An option picture starts as a rounded blue plate, and a switch
 * on the group number adds a symbol or a short mark through small shared drawing helpers; an
 * injector picture is a gradient with the injector and its name. The writer encodes each image in
 * memory first and hands the finished bytes to an atomic file write, collecting paths and failures
 * in one list. The drawing helpers leave their pen, brush and font set on the painter, so drawing
 * code sets what it needs before each shape.
 */
#include "tools/configuration/Program_Pictures.h"

#include "model/Configuration_Class.h"
#include "platform/File_System.h"
#include "tools/configuration/CFG_Option_List.h"

#include <QBuffer>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <filesystem>
#include <set>

namespace configuration {

namespace {

// The program's blues, as on the start panel.
const QColor Deep(0x1F, 0x4E, 0x8C);
const QColor Pale(0xC8, 0xDC, 0xF0);
const QColor Ink(0xFF, 0xFF, 0xFF);

// Option pictures are drawn at twice the 64 x 23 area they are stretched into.
constexpr int Row_W = 128;
constexpr int Row_H = 46;

// The corners outside the rounded plate stay transparent, which is why the format carries alpha
// and the image is cleared before painting. The rectangle is inset by 1 because the 2-pixel pen is
// centred on its edge: half of the stroke falls outside the rectangle and would be cut off at the
// image border.
QImage Blank(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, Deep);
    g.setColorAt(1, Deep.lighter(150));
    p.setPen(QPen(Pale, 2));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(1, 1, w - 2, h - 2), 8, 8);
    return img;
}

// The size is in pixels, not points, so the text fits the fixed picture size whatever the screen
// resolution.
QFont Bold(int pixels)
{
    QFont f;
    f.setPixelSize(pixels);
    f.setBold(true);
    return f;
}

void Text(QPainter& p, const QRectF& r, const QString& text, int pixels)
{
    p.setFont(Bold(pixels));
    p.setPen(Ink);
    p.drawText(r, Qt::AlignCenter, text);
}

void Arrow(QPainter& p, QPointF from, QPointF to)
{
    p.setPen(QPen(Pale, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    // The two head strokes run back from the tip against the direction of travel. For the arrow
    // from x 40 to x 84, dx is -7 and the strokes end at x 77, 5 pixels above and below the shaft.
    // Only left and right are told apart, so the arrow is meant for horizontal lines.
    const double dx = to.x() > from.x() ? -7 : 7;
    p.drawLine(to, to + QPointF(dx, -5));
    p.drawLine(to, to + QPointF(dx, 5));
}

// A gauge: arc, needle at the given fraction of its sweep.
void Gauge(QPainter& p, QPointF c, double r, double fraction)
{
    p.setPen(QPen(Ink, 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock: this arc
    // starts at -30 degrees and sweeps 240, leaving the gap at the bottom.
    p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), -30 * 16, 240 * 16);
    // Fraction 0 points to 210 degrees, the lower left end of the arc, and 1 to -30, the lower
    // right end. For 0.7 the angle is 210 - 168 = 42 degrees. The sine is negated below because y
    // grows downwards in the image, and the needle stops 3 pixels short of the arc.
    const double a = (210 - 240 * fraction) * M_PI / 180;
    p.setPen(QPen(QColor(0xFF, 0xD0, 0x40), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, c + QPointF(std::cos(a) * (r - 3), -std::sin(a) * (r - 3)));
}

// A gas injector from the side: connector, coil body, nozzle.
void Injector(QPainter& p, const QRectF& r)
{
    const double w = r.width(), h = r.height();
    p.setPen(QPen(Pale, 2));
    p.setBrush(Ink);
    p.drawRoundedRect(QRectF(r.x() + w * 0.30, r.y(), w * 0.40, h * 0.22), 3, 3);          // connector
    p.setBrush(Pale);
    p.drawRoundedRect(QRectF(r.x() + w * 0.15, r.y() + h * 0.22, w * 0.70, h * 0.50), 4, 4); // coil
    p.setBrush(Ink);
    p.drawRect(QRectF(r.x() + w * 0.42, r.y() + h * 0.72, w * 0.16, h * 0.28));               // nozzle
    p.setPen(QPen(Deep, 2));
    // The windings lie at 0.345, 0.47 and 0.595 of the height, inside the coil body, which spans
    // 0.22 to 0.72. They are drawn last so that the body's fill does not cover them.
    for (int i = 1; i <= 3; ++i) {
        const double y = r.y() + h * (0.22 + 0.125 * i);
        p.drawLine(QPointF(r.x() + w * 0.2, y), QPointF(r.x() + w * 0.8, y));
    }
}

// Two mirrored curves run from the tip to the bottom and back, closing the outline. The drop is
// 1.6 times size high: with its tip at y 6 and size 20 it ends at y 38, inside the 46-pixel row.
void Drop(QPainter& p, QPointF top, double size)
{
    QPainterPath d;
    d.moveTo(top);
    d.cubicTo(top + QPointF(size * 0.9, size * 0.9), top + QPointF(size * 0.5, size * 1.6), top + QPointF(0, size * 1.6));
    d.cubicTo(top + QPointF(-size * 0.5, size * 1.6), top + QPointF(-size * 0.9, size * 0.9), top);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xD0, 0x40));
    p.drawPath(d);
}

// Coordinates are pixels of the 128 x 46 plate. Some cases shift the painter and do not restore
// it, so the painter must be a fresh one used for a single group.
void Draw_Group(QPainter& p, int group)
{
    // Symbols and short marks only: the option's caption beside the picture is the translated text.
    const QRectF all(0, 0, Row_W, Row_H);
    const QRectF right(46, 0, Row_W - 50, Row_H);
    switch (group) {
    case 1:
        Text(p, {4, 0, 34, Row_H}, "P", 26);
        Arrow(p, {40, 23}, {84, 23});
        Text(p, {88, 0, 34, Row_H}, "G", 26);
        break;
    case 2:
        Text(p, {4, 0, 34, Row_H}, "G", 26);
        Arrow(p, {40, 23}, {84, 23});
        Text(p, {88, 0, 34, Row_H}, "P", 26);
        break;
    case 3:
        Text(p, {2, 0, 26, Row_H}, "G", 22);
        Arrow(p, {28, 23}, {50, 23});
        Text(p, {51, 0, 26, Row_H}, "P", 22);
        Arrow(p, {77, 23}, {99, 23});
        Text(p, {100, 0, 26, Row_H}, "G", 22);
        break;
    case 4:
        Gauge(p, {24, 26}, 16, 0.7);
        Text(p, right, "RPM", 20);
        break;
    case 5:
        Drop(p, {24, 6}, 20);
        Text(p, right, "P", 26);
        break;
    case 6: {
        p.setPen(QPen(Ink, 2));
        // Four lines each way, at 8, 18, 28 and 38, make a grid of three by three cells.
        for (int i = 0; i <= 3; ++i) {
            p.drawLine(QPointF(8 + 10 * i, 8), QPointF(8 + 10 * i, 38));
            p.drawLine(QPointF(8, 8 + 10 * i), QPointF(38, 8 + 10 * i));
        }
        Text(p, right, "MAP", 20);
        break;
    }
    case 7:
        Injector(p, {10, 5, 28, 36});
        Text(p, right, "G", 26);
        break;
    case 8:
        p.setPen(QPen(Ink, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(8, 8, 32, 30), 8, 8);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xFF, 0xD0, 0x40));
        p.drawRoundedRect(QRectF(11, 24, 26, 11), 4, 4);
        Text(p, right, "%", 24);
        break;
    case 9:
        Gauge(p, {24, 26}, 16, 0.4);
        Text(p, right, "kPa", 20);
        break;
    case 10:
        Text(p, all, QString(QChar(0x03BB)), 34);
        
        break;
    case 11:
        Text(p, all, "LPG | CNG", 19);
        break;
    case 12:
        p.setPen(QPen(QColor(0x70, 0xE0, 0x70), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(50, 24), QPointF(60, 34), QPointF(78, 10)}));
        
        break;
    // These three groups share one picture, a rising curve beside a plus-minus percent mark.
    case 13:
    case 14:
    case 15: {
        QPainterPath c;
        c.moveTo(6, 36);
        c.cubicTo(18, 36, 22, 8, 40, 10);
        p.setPen(QPen(Ink, 3, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(c);
        Text(p, right, QString::fromUtf8("\xC2\xB1 %"), 22);
        break;
    }
    case 16: {
        // The shape is drawn around x 24, so the shift by 40 puts it at x 64, the middle of the
        // plate.
        p.translate(40, 0);
        QPainterPath car;
        car.moveTo(4, 30);
        car.lineTo(8, 20);
        car.lineTo(16, 12);
        car.lineTo(30, 12);
        car.lineTo(38, 20);
        car.lineTo(44, 22);
        car.lineTo(44, 30);
        car.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(Ink);
        p.drawPath(car);
        p.setBrush(Deep);
        p.setPen(QPen(Ink, 2));
        p.drawEllipse(QPointF(13, 31), 5, 5);
        p.drawEllipse(QPointF(35, 31), 5, 5);
        
        break;
    }
    case 17:
        p.translate(40, 0);
        p.setPen(QPen(Ink, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(6, 7, 34, 24), 5, 5);
        p.drawLine(QPointF(14, 31), QPointF(10, 39));
        // Three lines at y 13, 19 and 25; the last one ends at x 29 instead of 35, because only i
        // == 2 takes off 6.
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(11, 13 + 6 * i), QPointF(35 - 6 * (i == 2), 13 + 6 * i));
        
        break;
    case 18:
        p.translate(40, 0);
        p.setPen(Qt::NoPen);
        p.setBrush(Ink);
        p.drawEllipse(QPointF(24, 15), 7, 7);
        p.drawRoundedRect(QRectF(12, 24, 24, 16), 7, 7);
        
        break;
    default:
        break;
    }
}

// Returns the encoded file content, or an empty string when Qt cannot save in the format. JPG gets
// quality 85; -1 leaves other formats at Qt's default.
std::string Encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format, format[0] == 'J' ? 85 : -1))
        return {};
    return bytes.toStdString();
}

} // namespace

QImage Option_Group_Picture(int group)
{
    if (group < 1 || group > CFG_Option_Groups)
        return {};
    QImage img = Blank(Row_W, Row_H);
    // Render hints belong to the painter, so the ones set while the plate was drawn do not carry
    // over and are set again.
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    Draw_Group(p, group);
    return img;
}

QImage Injector_Type_Picture(const std::string& type_name)
{
    constexpr int W = 270, H = 140;
    // No alpha channel is needed for a JPG. A new QImage holds undefined pixels, but the gradient
    // fill below covers the whole area.
    QImage img(W, H, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, H);
    g.setColorAt(0, Deep);
    g.setColorAt(1, Pale);
    p.fillRect(img.rect(), g);
    Injector(p, {20, 20, 70, 110});
    p.setFont(Bold(22));
    p.setPen(Ink);
    const QString name = QString::fromLatin1(type_name.c_str());
    p.drawText(QRectF(100, 10, W - 110, H - 20), Qt::AlignCenter | Qt::TextWordWrap, name);
    return img;
}

std::vector<std::string> Write_Program_Pictures(const std::string& start_folder)
{
    std::vector<std::string> written;
    auto write = [&](const std::string& folder_name, const std::string& file, const QImage& image, const char* format) {
        const std::string folder = platform::Find_File_No_Case(start_folder, folder_name);
        if (!platform::Folder_Exists(folder)) {
            std::error_code ec;
            std::filesystem::create_directories(folder, ec);
        }
        // A picture of the workshop's own, under any case of its name, stays.
        const std::string path = platform::Find_File_No_Case(folder, file);
        if (platform::File_Exists(path))
            return;
        const std::string bytes = Encoded(image, format);
        std::string error;
        // Successes and failures go into the same list, told apart by the prefix alone. When
        // encoding gave no bytes the write is not tried, error stays empty and the brackets are
        // left out. A picture that already exists adds no entry.
        if (!bytes.empty() && platform::Atomic_Write_File(path, bytes, &error))
            written.push_back(path);
        else
            written.push_back("not written: " + path + (error.empty() ? "" : " (" + error + ")"));
    };
    // Groups may name the same picture file; the first group with that name supplies the picture
    // and later ones are skipped.
    std::set<std::string> done;
    for (int n = 1; n <= CFG_Option_Groups; ++n) {
        const std::string file = CFG_Option_Group(n).Picture_File;
        if (done.insert(file).second)
            write("Config_PNG", file, Option_Group_Picture(n), "PNG");
    }
    // The picture maker runs without the program's state: the names come from the table itself.
    for (const std::string& type : Inject_Type_Names())
        write("Injectors", type + ".jpg", Injector_Type_Picture(type), "JPG");
    return written;
}

} // namespace configuration
