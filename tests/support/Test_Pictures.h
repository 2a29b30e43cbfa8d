#pragma once
// Small pictures the tests write as the program's picture files.
#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace test_support {

// A whole 40 x 30 JPEG of one colour; empty if it could not be encoded.
inline QByteArray Jpeg_Picture(Qt::GlobalColor colour)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPG"))
        return {};
    return jpeg;
}

} // namespace test_support
