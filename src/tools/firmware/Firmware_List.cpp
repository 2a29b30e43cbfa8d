/*
 * Builds the loader's list of firmware files, describes the selected one and decides whether it
 * may be loaded. The list builder is started with a folder and its file names, then called once
 * per file; each call verifies an image, runs it through the filters and appends a line if it
 * passes. The filter object is shared between these calls and can be changed by them. The check
 * before loading does not rely on the list: it reads and verifies the file again.
 */
#include "tools/firmware/Firmware_List.h"

#include "core/Settings_Class.h"
#include "core/Translate.h"
#include "link/Identity_Reply.h"
#include "platform/File_System.h"

namespace firmware {

namespace {

// Both pad with spaces and do not cut: a string already at the width or longer comes back whole.
// The size test also keeps the unsigned subtraction from wrapping.
std::string Right(const std::string& s, size_t width) { return s.size() >= width ? s : std::string(width - s.size(), ' ') + s; }
std::string Left(const std::string& s, size_t width) { return s.size() >= width ? s : s + std::string(width - s.size(), ' '); }

} // namespace

Filter_Result File_Passes_Filters(bool verified, const Image_Info& info, List_Filter& f)
{
    Filter_Result r;
    if (!verified || !info.Has_Info() || !Firmware_Version_Allowed(info.Image_Version))
        return r;
    const std::string model = comm::Model_Display_Name(info.Image_Name);
    // Outside filter mode the family, model and device letter must all match. The caption is held
    // with its quotes, so model ABC is compared as "ABC" including the quote marks.
    if (!f.Loader_Filter_Mode) {
        r.Passes = f.Version_Family.Holds(info.Image_Version) && "\"" + model + "\"" == f.Model_Caption &&
                   info.Image_Device_Letter == f.Loader_Device_Letter;
        return r;
    }
    if (info.Image_Device_Letter != f.Loader_Device_Letter)
        return r;
    // From here on the result also tells how the cylinder controls should look, even when the file
    // itself is then refused.
    r.Cylinder_Controls_Set = true;
    r.Cylinder_Enabled = false;
    const bool t = info.Image_Device_Letter == 'T';
    if (!f.Filter_Device_Name.empty()) {
        if (f.Filter_Device_Name != model)
            return r;
        if (!t) {
            r.Cylinder_Box = 4;
            r.Passes = true;
            return r;
        }
        const int cylinders = Cylinders_From_Device_Name(f.Filter_Device_Name);
        if (cylinders == 0)
            return r;
        // This changes the caller's filter before the version is checked. The count stays for
        // later files and is the one used at the end of this function once no device name is set.
        f.Filter_Cylinders = cylinders;
        r.Cylinder_Box = cylinders;
        r.Passes = Version_Fits_Cylinders(info.Image_Version, cylinders);
        return r;
    }
    if (!t) {
        r.Cylinder_Box = 4;
        r.Passes = true;
        return r;
    }
    // Only this case, letter T with no device name chosen, leaves the cylinder choice enabled and
    // tests the version against it.
    r.Cylinder_Enabled = true;
    r.Passes = Version_Fits_Cylinders(info.Image_Version, f.Filter_Cylinders);
    return r;
}

std::vector<std::string> Filter_Device_Items()
{
    // The entry for all devices comes first, so program name i stands at position i + 1.
    std::vector<std::string> items{shell::Translate_Once("Label_Loader_Filter_All")};
    for (const std::string& name : shell::Settings().Program_Name)
        items.push_back(name);
    return items;
}

std::string List_Line(const std::string& file_name, const Image_Info& info)
{
    const std::string model = info.Has_Info() ? comm::Model_Display_Name(info.Image_Name) : std::string();
    return Right(file_name, 25) + "    " + shell::Translate_Once("Label_Loader_File_Name") + " : " + Right(model, 16) +
           "   " + shell::Translate_Once("Label_Loader_File_Data") + " : " + Left(info.Image_Date, 10) + "   " +
           shell::Translate_Once("Label_Loader_File_Ver") + " : " + Left(info.Image_Version_Text, 4);
}

// The folder is joined directly to the file names, so it must end with a separator. An
// update_version below 1 means that no version is offered.
void File_List_Builder::Start(const std::string& hex_folder, std::vector<std::string> names, int32_t update_version)
{
    folder_ = hex_folder;
    names_ = std::move(names);
    update_version_ = update_version;
    progress_ = 0;
    update_list_index_ = 0;
    lines_.clear();
    image_ = Image_Info{};
}

File_List_Builder::Tick File_List_Builder::Add_Next_List_File(List_Filter& filter)
{
    Tick t;
    if (Finished())
        return t;
    // Counted before the checks, so a refused file also moves the progress on and is not tried
    // again.
    ++progress_;
    const std::string& name = names_[static_cast<size_t>(progress_ - 1)];
    const bool verified = Verify_Firmware_Image(folder_ + name, image_);
    t.Filter = File_Passes_Filters(verified, image_, filter);
    if (!t.Filter.Passes)
        return t;
    t.Added = true;
    lines_.push_back({name, List_Line(name, image_), image_.Image_Version});
    // With no offered version each added line takes the index, which ends on the last line.
    // Otherwise the last line of that version wins: for added versions 150, 156, 150 and an
    // offered 156 the index is 1. Without a match it stays 0.
    if (update_version_ < 1 || update_version_ == image_.Image_Version)
        update_list_index_ = static_cast<int>(lines_.size()) - 1;
    return t;
}

bool File_List_Builder::Holds_Offered_Version(int line) const
{
    return update_version_ > 0 && line >= 0 && line < static_cast<int>(lines_.size()) &&
           lines_[static_cast<size_t>(line)].Image_Version == update_version_;
}

Selected_File_View Show_Selected_File(const std::string& hex_folder, const std::string& file_name, bool filter_mode,
                                      Image_Info& info)
{
    Selected_File_View v;
    v.Verified = Verify_Firmware_Image(hex_folder + file_name, info);
    v.Name = info.Has_Info() ? comm::Model_Display_Name(info.Image_Name) : std::string();
    v.Date = info.Image_Date;
    v.Version = info.Image_Version_Text;
    v.Prompt = file_name;
    if (filter_mode && info.Has_Info() && Is_No_Comparator_Version(info.Image_Version)) {
        v.Prompt_Red = true;
        v.Prompt += "  " + shell::Translate_Once("Label_Loader_msg_NotCompVer");
    }
    return v;
}

// The refusals are tested in order: file, content, device. The bytes handed out are the very ones
// verified, not a second read, and image stays empty on a refusal; it may be null when only the
// verdict is wanted.
Load_Refusal Check_File_For_Load(const std::string& hex_folder, const std::string& selected,
                                 uint8_t loader_device_letter, Image_Info& info, std::string* image)
{
    info = Image_Info{};
    if (image)
        image->clear();
    // Without a selection the path is the folder itself, which exists: still nothing to load.
    if (selected.empty() || !platform::File_Exists(hex_folder + selected))
        return Load_Refusal::No_File;
    std::string bytes;
    if (!Read_Firmware_File(hex_folder + selected, bytes) ||
        !Verify_Firmware_Image(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), info) ||
        !info.Has_Info() || !Firmware_Version_Allowed(info.Image_Version))
        return Load_Refusal::Fails_Check;
    if (info.Image_Device_Letter != loader_device_letter)
        return Load_Refusal::Other_Device;
    if (image)
        *image = std::move(bytes);
    return Load_Refusal::None;
}

// No_File and None both give an empty key.
std::string Load_Refusal_Key(Load_Refusal refusal)
{
    switch (refusal) {
    case Load_Refusal::Fails_Check:
        return "Error_Loader_File_Bad";
    case Load_Refusal::Other_Device:
        return "Error_Loader_Device";
    default:
        return {};
    }
}

} // namespace firmware
