#include "platform/Code_Page.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>

#include <QList>

namespace platform {

namespace {

// One conversion descriptor for the length of one call.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter()
    {
        if (ok())
            iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

} // namespace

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
    Converter cd("UTF-16LE", Code_Page_Name(charset));
    if (!cd.ok())
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    // Single-byte code pages give at most two UTF-16 bytes per byte (one code unit).
    std::u16string buf(bytes.size() + 1, u'\0');
    char* inp = const_cast<char*>(bytes.data());
    size_t inleft = bytes.size();
    char* outp = reinterpret_cast<char*>(buf.data());
    size_t outleft = buf.size() * sizeof(char16_t);
    while (inleft > 0) {
        if (iconv(cd.get(), &inp, &inleft, &outp, &outleft) != static_cast<size_t>(-1))
            break;
        if (errno == E2BIG)
            break; // cannot happen with the size above; keep what was converted
        // A byte the code page leaves undefined shows as U+FFFD and the rest goes on. A letter the
        // converter holds back (Hebrew waits for a vowel point) is written out first.
        iconv(cd.get(), nullptr, nullptr, &outp, &outleft);
        if (outleft < sizeof(char16_t))
            break;
        char16_t replacement = u'\uFFFD';
        std::memcpy(outp, &replacement, sizeof replacement);
        outp += sizeof replacement;
        outleft -= sizeof replacement;
        ++inp;
        --inleft;
    }
    // The final call writes a letter still held back in case a combining mark followed.
    iconv(cd.get(), nullptr, nullptr, &outp, &outleft);
    const size_t units = (buf.size() * sizeof(char16_t) - outleft) / sizeof(char16_t);
    return QString(reinterpret_cast<const QChar*>(buf.data()), static_cast<qsizetype>(units));
}

std::string From_Unicode(const QString& text, int charset)
{
    if (text.isEmpty())
        return {};
    Converter cd(Code_Page_Name(charset), "UTF-32LE");
    if (!cd.ok())
        return text.toLatin1().toStdString();
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    // One character at a time, so one that the code page cannot hold becomes one "?".
    const QList<uint> code_points = text.toUcs4();
    for (uint code_point : code_points) {
        char32_t u = code_point;
        char* inp = reinterpret_cast<char*>(&u);
        size_t inleft = sizeof u;
        char buf[8];
        char* outp = buf;
        size_t outleft = sizeof buf;
        if (iconv(cd.get(), &inp, &inleft, &outp, &outleft) == static_cast<size_t>(-1)) {
            iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
            out.push_back('?');
            continue;
        }
        out.append(buf, sizeof buf - outleft);
    }
    return out;
}

char32_t First_Unencodable(const QString& text, int charset)
{
    if (To_Unicode(From_Unicode(text, charset), charset) == text)
        return 0;
    const QList<uint> code_points = text.toUcs4();
    for (uint code_point : code_points) {
        const char32_t c = code_point;
        const QString one = QString::fromUcs4(&c, 1);
        if (To_Unicode(From_Unicode(one, charset), charset) != one)
            return c;
    }
    return 0;
}

} // namespace platform
