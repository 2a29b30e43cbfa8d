/*
 * Builds the file names of help documents and diagrams from a page or program name and the first
 * three characters of the language, then looks them up without regard to case. A missing diagram
 * gives an empty path, while a help document's path is opened unchecked.
 */
#include "core/Help_Documents.h"

#include "core/Param_File.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "platform/File_System.h"
#include "platform/Shell_Open.h"

namespace shell {

namespace {

// Length of the UTF-8 sequence that starts with lead, 0 when lead cannot start one.
size_t Utf8_Length(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    // 0xC0 and 0xC1 could only start overlong forms, so they are refused like a stray continuation
    // byte.
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// Bytes taken by the first count characters of a valid UTF-8 text; npos when it is not UTF-8.
size_t Utf8_Prefix(const std::string& text, size_t count)
{
    size_t at = 0;
    for (size_t n = 0; n < count && at < text.size(); ++n) {
        const size_t len = Utf8_Length(static_cast<unsigned char>(text[at]));
        // Checked before the continuation bytes are read, so a sequence cut off at the end is
        // never read past the text.
        if (len == 0 || at + len > text.size())
            return std::string::npos;
        for (size_t i = 1; i < len; ++i)
            if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80)
                return std::string::npos;
        at += len;
    }
    return at;
}

} // namespace

std::string Language_Letters(const std::string& language)
{
    // "Русский" has two bytes per letter, so the prefix is 6 bytes, "Рус"; a plain cut at 3 would
    // split the second letter.
    const size_t utf8 = Utf8_Prefix(language, 3);
    return language.substr(0, utf8 == std::string::npos ? 3 : utf8);
}

std::string Help_Document_Name(int page, int sub_page, const std::string& language)
{
    std::string name = "F" + std::to_string(page + 1);
    if (sub_page >= 0)
        name += "-" + std::to_string(sub_page + 1);
    return name + "_" + Language_Letters(language) + ".pdf";
}

std::string Help_Document_Path(int page, int sub_page)
{
    return platform::Find_File_No_Case(state().Help_Folder, Help_Document_Name(page, sub_page, Settings().Language));
}

bool Names_A_File(const std::string& program_name)
{
    if (program_name.empty())
        return false;
    // Bytes from 0x80 up pass, so UTF-8 names are accepted.
    for (const char ch : program_name) {
        const auto byte = static_cast<unsigned char>(ch);
        if (ch == '/' || ch == '\\' || byte < 0x20 || byte == 0x7F)
            return false;
    }
    return true;
}

std::string Find_Diagram_Picture(const std::string& folder, const std::string& program_name,
                                 const std::string& language)
{
    if (!Names_A_File(program_name))
        return {};
    for (const std::string& letters : {Language_Letters(language), std::string("Eng")}) {
        const std::string path = platform::Find_File_No_Case(folder, program_name + "_" + letters + ".jpg");
        // The look-up gives a path even when nothing matches, so only this check lets the loop go
        // on to "Eng".
        if (platform::File_Exists(path))
            return path;
    }
    return {};
}

void Open_Help_Document(int page, int sub_page)
{
    // The file-name scratch of the settings file holds the last file name built; this one too.
    Param_File_Class& scratch = Param_File();
    // Overwrites the Split_File_Name left by an earlier Split_Path.
    scratch.Split_File_Name = Help_Document_Path(page, sub_page);
    platform::Shell_Open(scratch.Split_File_Name);
}

} // namespace shell
