#include "platform/Picture_Loader.h"

#include "platform/File_System.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <csetjmp>
#include <cstdio>
#include <memory>

#include <jpeglib.h>

namespace platform {

namespace {

// Pictures of the data folders are small; a header claiming more than this is corrupt, and
// allocating it would only fail later.
constexpr long long Max_Pixels = 64LL * 1024 * 1024;

// libjpeg reports through these callbacks. Its default error_exit calls exit(); ours jumps back to
// the decoder, which then gives up on the picture.
struct Jpeg_Error {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

[[noreturn]] void Jpeg_Error_Exit(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<Jpeg_Error*>(cinfo->err);
    std::longjmp(err->jump, 1);
}

// Warnings (level -1) mean corrupt data, a truncated file among them: libjpeg would carry on and fill
// the rest with grey, so the picture is refused instead. Trace messages (level >= 0) are dropped.
void Jpeg_Emit_Message(j_common_ptr cinfo, int msg_level)
{
    if (msg_level < 0)
        Jpeg_Error_Exit(cinfo);
}

void Jpeg_Output_Message(j_common_ptr) {}

// Everything the jump may cross lives here, on the heap, reached through a pointer that does not
// change after setjmp; so nothing the decoder touches is left in an undefined state by longjmp.
struct Jpeg_Job {
    jpeg_decompress_struct cinfo{};
    Jpeg_Error error{};
    bool created = false;
    QImage image;
    std::unique_ptr<JSAMPLE[]> cmyk_row;
};

bool Is_Jpeg(const std::string& bytes)
{
    return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF
        && static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF;
}

// One CMYK sample set to RGB; Adobe's files store the inks inverted.
QRgb Cmyk_To_Rgb(const JSAMPLE* p, bool inverted)
{
    int c = p[0], m = p[1], y = p[2], k = p[3];
    if (!inverted) {
        c = 255 - c;
        m = 255 - m;
        y = 255 - y;
        k = 255 - k;
    }
    return qRgb(c * k / 255, m * k / 255, y * k / 255);
}

} // namespace

QImage Decode_Jpeg(const std::string& bytes)
{
    if (!Is_Jpeg(bytes))
        return {};
    auto job = std::make_unique<Jpeg_Job>();
    Jpeg_Job* const j = job.get();
    j->cinfo.err = jpeg_std_error(&j->error.mgr);
    j->error.mgr.error_exit = Jpeg_Error_Exit;
    j->error.mgr.emit_message = Jpeg_Emit_Message;
    j->error.mgr.output_message = Jpeg_Output_Message;

    if (setjmp(j->error.jump)) {
        if (j->created)
            jpeg_destroy_decompress(&j->cinfo);
        return {};
    }

    jpeg_create_decompress(&j->cinfo);
    j->created = true;
    jpeg_mem_src(&j->cinfo, reinterpret_cast<const unsigned char*>(bytes.data()),
        static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&j->cinfo, TRUE);

    // The size the header claims, before the decoder reserves its buffers for it: a progressive
    // picture takes a coefficient buffer of the whole frame at the start.
    const long long claimed = static_cast<long long>(j->cinfo.image_width) * j->cinfo.image_height;
    if (claimed <= 0 || claimed > Max_Pixels) {
        jpeg_destroy_decompress(&j->cinfo);
        return {};
    }

    const bool cmyk = j->cinfo.jpeg_color_space == JCS_CMYK || j->cinfo.jpeg_color_space == JCS_YCCK;
    j->cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&j->cinfo);

    const long long width = j->cinfo.output_width;
    const long long height = j->cinfo.output_height;
    if (width <= 0 || height <= 0 || width * height > Max_Pixels
        || j->cinfo.output_components != (cmyk ? 4 : 3)) {
        jpeg_destroy_decompress(&j->cinfo);
        return {};
    }
    j->image = QImage(static_cast<int>(width), static_cast<int>(height),
        cmyk ? QImage::Format_RGB32 : QImage::Format_RGB888);
    if (j->image.isNull()) {
        jpeg_destroy_decompress(&j->cinfo);
        return {};
    }
    if (cmyk)
        j->cmyk_row.reset(new JSAMPLE[width * 4]);

    while (j->cinfo.output_scanline < j->cinfo.output_height) {
        const int y = static_cast<int>(j->cinfo.output_scanline);
        JSAMPROW row = cmyk ? j->cmyk_row.get() : j->image.scanLine(y);
        if (jpeg_read_scanlines(&j->cinfo, &row, 1) != 1)
            break;
        if (cmyk) {
            auto* out = reinterpret_cast<QRgb*>(j->image.scanLine(y));
            for (long long x = 0; x < width; ++x)
                out[x] = Cmyk_To_Rgb(row + x * 4, j->cinfo.saw_Adobe_marker);
        }
    }
    // Reaching the end checks the rest of the data; a file cut short fails here or above.
    jpeg_finish_decompress(&j->cinfo);
    jpeg_destroy_decompress(&j->cinfo);
    j->created = false;
    return std::move(j->image);
}

QImage Decode_Picture(const std::string& bytes)
{
    if (bytes.empty())
        return {};
    if (Is_Jpeg(bytes))
        return Decode_Jpeg(bytes);
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    QImage image;
    if (!reader.read(&image))
        return {};
    // The reader may hand back a picture whose data stopped early; such a file is refused like a
    // truncated JPEG.
    if (image.isNull())
        return {};
    return image;
}

QImage Load_Picture(const std::string& path)
{
    std::string bytes;
    if (path.empty() || !Read_File(path, bytes))
        return {};
    return Decode_Picture(bytes);
}

} // namespace platform
