#pragma once
// The loader window's file list as plain logic: which files are listed (by the connected
// controller, or by the user's device and cylinder choice), the text of a line, the list built
// one file per tick, the selected file's fields, and the checks Load makes before anything is sent.
// The window owns the widgets and the timer and calls these.
#include "model/Firmware_Image.h"
#include "model/Firmware_Versions.h"

#include <cstdint>
#include <string>
#include <vector>

namespace firmware {

struct List_Filter {
    uint8_t Loader_Filter_Mode = 0;
    // Controller mode: the connected controller's family, display name in double quotes, and the
    // boot loader's device letter (both modes).
    Version_Range Version_Family;
    std::string Model_Caption;
    uint8_t Loader_Device_Letter = 0;
    // Filter mode: the chosen device's display name (empty for "All") and cylinder count.
    std::string Filter_Device_Name;
    int Filter_Cylinders = 4;
};

// Filter mode also steers the cylinder label and box while it decides.
struct Filter_Result {
    bool Passes = false;
    bool Cylinder_Controls_Set = false; // the two fields below apply
    bool Cylinder_Enabled = false;
    int Cylinder_Box = 0;               // the number the box shows; 0 leaves its text
};

// A checked file: verified, an info record with an allowed version, then the mode's rules. A
// device name ending in 4, 5, 6 or 8 sets filter.Filter_Cylinders on a "T" file.
Filter_Result File_Passes_Filters(bool verified, const Image_Info& info, List_Filter& filter);

// The device box's items in filter mode: "All", then the settings' eight model names.
std::vector<std::string> Filter_Device_Items();

// "name right-aligned in 25, four blanks, Name : model right-aligned in 16, three blanks,
// Data : date in 10, three blanks, Version : version in 4"; the captions are the labels'.
std::string List_Line(const std::string& file_name, const Image_Info& info);

struct List_Entry {
    std::string File_Name; // kept beside the text: names may hold blanks
    std::string Text;
    int32_t Image_Version = 0;
};

class File_List_Builder {
public:
    // Starts a listing of these names of the folder; update_version is the update check's offer.
    void Start(const std::string& hex_folder, std::vector<std::string> names, int32_t update_version);
    bool Has_Files() const { return !names_.empty(); }
    int Maximum() const { return static_cast<int>(names_.size()); }
    int Progress() const { return progress_; }
    bool Finished() const { return progress_ >= Maximum(); }

    struct Tick {
        bool Added = false;
        Filter_Result Filter;
    };
    // One tick: checks the next file and gives it a line when it passes.
    Tick Add_Next_List_File(List_Filter& filter);

    const std::vector<List_Entry>& Lines() const { return lines_; }
    // The line the update check's version sits on (0 when none: the line the window selects).
    int Update_List_Index() const { return update_list_index_; }
    // Whether line i holds the offered version: only then may the upload start by itself.
    bool Holds_Offered_Version(int line) const;
    const Image_Info& Last_Image() const { return image_; }

private:
    std::string folder_;
    std::vector<std::string> names_;
    int32_t update_version_ = 0;
    int progress_ = 0;
    int update_list_index_ = 0;
    std::vector<List_Entry> lines_;
    Image_Info image_;
};

// What the window shows for a selected line: the file verified again, its fields, the prompt.
struct Selected_File_View {
    bool Verified = false;
    std::string Name, Date, Version; // the three file fields
    std::string Prompt;              // the file name; in filter mode a no-comparator note
    bool Prompt_Red = false;
};
Selected_File_View Show_Selected_File(const std::string& hex_folder, const std::string& file_name, bool filter_mode,
                                      Image_Info& info);

// Load's checks, before the configuration copy and before any record goes out.
enum class Load_Refusal {
    None,
    No_File,      // nothing selected, or the file has gone: Load does nothing
    Fails_Check,  // no longer passes the verify pass (changed since it was listed)
    Other_Device, // its device letter is not the boot loader's
};
// `image` gets the bytes that passed, which the upload then sends (the file is not read again).
Load_Refusal Check_File_For_Load(const std::string& hex_folder, const std::string& selected,
                                 uint8_t loader_device_letter, Image_Info& info, std::string* image = nullptr);
// The text key of a refusal's message; empty for None and No_File.
std::string Load_Refusal_Key(Load_Refusal refusal);

} // namespace firmware
