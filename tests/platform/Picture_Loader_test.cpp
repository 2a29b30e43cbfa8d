// The picture loader: whole JPEG and PNG files decode to their pixels; anything missing, empty, cut
// short or corrupt gives a null image and the process carries on (libjpeg's own error handler would
// end it).
#include "platform/Picture_Loader.h"
#include "support/Temp_Folder.h"

#include <QBuffer>
#include <QColor>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

std::string From_Hex(const std::string& hex)
{
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// 16 x 8 baseline JPEG, 4:4:4: the left 8 x 8 block pure red, the right one pure blue (292 bytes).
const std::string Red_Blue_Jpeg = From_Hex(
    "ffd8ffe000104a46494600010100000100010000ffdb0043000201010101010201010102020202020403020202020504"
    "040304060506060605060606070908060709070606080b08090a0a0a0a0a06080b0c0b0a0c090a0a0affdb0043010202"
    "02020202050303050a0706070a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a"
    "0a0a0a0a0a0a0a0a0a0a0a0a0a0affc00011080008001003011100021101031101ffc400140001000000000000000000"
    "00000000000008ffc40014100100000000000000000000000000000000ffc40016010101010000000000000000000000"
    "00000a0809ffc40014110100000000000000000000000000000000ffda000c03010002110311003f0017a536fe086550"
    "35efffd9");

// A 3 x 2 PNG made by Qt's writer: the reading side is what is under test.
std::string Small_Png()
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 255, 0));
    image.setPixel(2, 0, qRgb(0, 0, 255));
    image.setPixel(0, 1, qRgb(0, 0, 0));
    image.setPixel(1, 1, qRgb(255, 255, 255));
    image.setPixel(2, 1, qRgb(10, 20, 30));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data.toStdString();
}

void Expect_Near(QRgb got, int r, int g, int b)
{
    EXPECT_NEAR(qRed(got), r, 3);
    EXPECT_NEAR(qGreen(got), g, 3);
    EXPECT_NEAR(qBlue(got), b, 3);
}

TEST(Picture_Loader, Whole_Files_Decode_To_Their_Pixels)
{
    Temp_Folder dir;
    const QImage jpeg = platform::Load_Picture(dir.Write("Car.jpg", Red_Blue_Jpeg));
    ASSERT_FALSE(jpeg.isNull());
    EXPECT_EQ(jpeg.width(), 16);
    EXPECT_EQ(jpeg.height(), 8);
    Expect_Near(jpeg.pixel(0, 0), 255, 0, 0);
    Expect_Near(jpeg.pixel(7, 7), 255, 0, 0);
    Expect_Near(jpeg.pixel(8, 0), 0, 0, 255);
    Expect_Near(jpeg.pixel(15, 7), 0, 0, 255);

    const QImage png = platform::Load_Picture(dir.Write("Row.png", Small_Png()));
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.size(), QSize(3, 2));
    EXPECT_EQ(png.pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(png.pixel(1, 0) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(png.pixel(2, 0) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(png.pixel(2, 1) & 0xFFFFFF, 0x0A141Eu);

    // The bytes decide the format, not the name: data folders from other installations mix them up.
    const QImage png_named_jpg = platform::Load_Picture(dir.Write("Wrong.jpg", Small_Png()));
    EXPECT_EQ(png_named_jpg.size(), QSize(3, 2));
    const QImage jpg_named_png = platform::Load_Picture(dir.Write("Wrong.png", Red_Blue_Jpeg));
    EXPECT_EQ(jpg_named_png.size(), QSize(16, 8));
}

TEST(Picture_Loader, Bad_Files_Give_No_Picture)
{
    Temp_Folder dir;
    std::string huge = Red_Blue_Jpeg;
    // The frame header claims 65535 x 65535, far beyond any data-folder picture.
    const size_t sof = huge.find(std::string("\xFF\xC0", 2));
    ASSERT_NE(sof, std::string::npos);
    huge[sof + 5] = huge[sof + 6] = huge[sof + 7] = huge[sof + 8] = '\xFF';
    const std::string png = Small_Png();

    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty file", ""},
        {"jpeg cut inside the headers", Red_Blue_Jpeg.substr(0, 100)},
        {"jpeg cut inside the scan", Red_Blue_Jpeg.substr(0, Red_Blue_Jpeg.size() - 8)},
        {"jpeg marker then garbage", std::string("\xFF\xD8\xFF", 3) + std::string(200, '\x5A')},
        {"jpeg with an absurd size", huge},
        {"png cut in half", png.substr(0, png.size() / 2)},
        {"png signature only", png.substr(0, 8)},
        {"garbage", std::string("not a picture at all, just text\r\n")},
        {"zeros", std::string(512, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.Write("bad.jpg", c.bytes);
        EXPECT_TRUE(platform::Load_Picture(path).isNull());
        EXPECT_TRUE(platform::Decode_Picture(c.bytes).isNull());
    }
    EXPECT_TRUE(platform::Load_Picture(dir.Path("missing.jpg")).isNull());
    EXPECT_TRUE(platform::Load_Picture(dir.Root()).isNull()); // a folder, not a file
    EXPECT_TRUE(platform::Load_Picture("").isNull());
    // A valid PNG handed to the JPEG decoder itself is refused, not misread.
    EXPECT_TRUE(platform::Decode_Jpeg(png).isNull());
}

namespace {

// The most address space this process has held, from /proc (kB); 0 when it cannot be read.
long long Peak_Address_Space_Kb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmPeak:", 0) == 0)
            return std::stoll(line.substr(7));
    return 0;
}

} // namespace

// A progressive frame claiming 65496 x 65281 pixels: refused from its header, before the decoder
// reserves a coefficient buffer of the whole frame (about 25 GB for three components).
TEST(Picture_Loader, A_Frame_Too_Large_Is_Refused_Before_Its_Buffers_Are_Reserved)
{
    std::string huge = Red_Blue_Jpeg;
    const size_t sof = huge.find(std::string("\xFF\xC0", 2));
    ASSERT_NE(sof, std::string::npos);
    huge[sof + 1] = '\xC2';                       // progressive
    huge[sof + 5] = '\xFF', huge[sof + 6] = '\x01'; // height 65281
    huge[sof + 7] = '\xFF', huge[sof + 8] = '\xD8'; // width 65496
    const long long before = Peak_Address_Space_Kb();
    ASSERT_GT(before, 0);
    EXPECT_TRUE(platform::Decode_Jpeg(huge).isNull());
    EXPECT_TRUE(platform::Decode_Picture(huge).isNull());
    EXPECT_LT(Peak_Address_Space_Kb() - before, 256 * 1024) << "kB reserved";
}

} // namespace
