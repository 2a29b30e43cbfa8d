#include "platform/Code_Page.h"

#include <cerrno>
#include <iconv.h>

namespace platform {

const char* Code_Page_Name(int charset)
{
    switch (charset) {
    case 204: return "WINDOWS-1251";
    case 238: return "WINDOWS-1250";
    case 161: return "WINDOWS-1253";
    case 162: return "WINDOWS-1254";
    case 186: return "WINDOWS-1257";
    case 177: return "WINDOWS-1255";
    case 178: return "WINDOWS-1256";
    default: return "WINDOWS-1252";
    }
}

QString To_Unicode(const std::string& bytes, int charset)
{
    if (bytes.empty())
        return {};
    iconv_t cd = iconv_open("UTF-16LE", Code_Page_Name(charset));
    if (cd == reinterpret_cast<iconv_t>(-1))
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    // One byte at a time: a byte the code page leaves undefined becomes U+FFFD and the rest goes on.
    for (unsigned char c : bytes) {
        char in = static_cast<char>(c);
        char* inp = &in;
        size_t inleft = 1;
        char16_t buf[4];
        char* outp = reinterpret_cast<char*>(buf);
        size_t outleft = sizeof buf;
        if (iconv(cd, &inp, &inleft, &outp, &outleft) == static_cast<size_t>(-1)) {
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            out.append(QChar(0xFFFD));
            continue;
        }
        size_t n = (sizeof buf - outleft) / 2;
        for (size_t i = 0; i < n; ++i)
            out.append(QChar(buf[i]));
    }
    iconv_close(cd);
    return out;
}

std::string From_Unicode(const QString& text, int charset)
{
    if (text.isEmpty())
        return {};
    iconv_t cd = iconv_open(Code_Page_Name(charset), "UTF-16LE");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return text.toLatin1().toStdString();
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (QChar ch : text) {
        char16_t u = ch.unicode();
        char* inp = reinterpret_cast<char*>(&u);
        size_t inleft = 2;
        char buf[8];
        char* outp = buf;
        size_t outleft = sizeof buf;
        if (iconv(cd, &inp, &inleft, &outp, &outleft) == static_cast<size_t>(-1)) {
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            out.push_back('?');
            continue;
        }
        out.append(buf, sizeof buf - outleft);
    }
    iconv_close(cd);
    return out;
}

} // namespace platform
