/*
 * Gathers samples in a fixed buffer and hands them to the platform as one append per block. Add
 * and Flush both end in Write_Held, which empties the buffer before it touches the file, so the
 * samples of a failed or refused write are not tried again. Start sets the path; while the path is
 * empty, full blocks are dropped without an error.
 */
#include "tools/monitoring/OSC_Recorder.h"
#include "platform/Win_Color.h"

#include "core/Message_Kind.h"
#include "core/Show_Message.h"
#include "core/Translate.h"

#include <cstdint>
#include <vector>

namespace monitoring {

namespace {
using platform::cl::Red;
}

OSC_Recorder::OSC_Recorder()
{
    // The default append fixes the record size; Write_Held makes the same platform call itself
    // when Append is empty.
    Append = [](const std::string& path, const void* bytes, size_t size, int64_t max_length) {
        return platform::Append_Records(path, bytes, size, OSC_Sample_Bytes, max_length);
    };
}

void OSC_Recorder::Start(const std::string& file_path)
{
    File_Path = file_path;
    count_ = 0;
}

OSC_Write_Result OSC_Recorder::Add(const OSC_Sample& sample)
{
    // The index stays inside the array because Write_Held sets count_ back to 0 as soon as a block
    // is full.
    buffer_[size_t(count_)] = sample;
    ++count_;
    if (count_ < OSC_Block_Samples)
        return OSC_Write_Result::Nothing;
    Q_EMIT Block_Ready();
    return Write_Held();
}

OSC_Write_Result OSC_Recorder::Flush()
{
    if (count_ == 0)
        return OSC_Write_Result::Nothing;
    return Write_Held();
}

OSC_Write_Result OSC_Recorder::Write_Held()
{
    const int held = count_;
    // Reset before the outcome is known, so after a failure too the next Add starts at index 0.
    count_ = 0;
    if (File_Path.empty())
        return OSC_Write_Result::Nothing;
    std::vector<uint8_t> bytes(size_t(held) * OSC_Sample_Bytes);
    for (int i = 0; i < held; ++i)
        Encode_OSC_Sample(buffer_[size_t(i)], bytes.data() + size_t(i) * OSC_Sample_Bytes);
    // Words below the limit <=> bytes below twice the limit.
    const int64_t max_bytes = Max_Words > INT64_MAX / 2 ? INT64_MAX : Max_Words * 2;
    const platform::Append_Outcome outcome =
        Append ? Append(File_Path, bytes.data(), bytes.size(), max_bytes)
               : platform::Append_Records(File_Path, bytes.data(), bytes.size(), OSC_Sample_Bytes, max_bytes);
    switch (outcome.Result) {
    case platform::Append_Result::Written: return OSC_Write_Result::Written;
    case platform::Append_Result::Full:
        shell::Show_Message(shell::Kind_Text_Key, "Text_Full_File", Red);
        Q_EMIT Stopped();
        return OSC_Write_Result::Full;
    default:
        shell::Show_Message(shell::Kind_Text, OSC_Write_Error_Text(File_Path, outcome.Result), Red);
        Q_EMIT Stopped();
        return OSC_Write_Result::Failed;
    }
}

std::string OSC_Write_Error_Text(const std::string& file_path, platform::Append_Result result)
{
    // Stays the reason for results other than the two tested below.
    const char* key = "Error_File_not_found";
    if (result == platform::Append_Result::Folder_Missing)
        key = "Error_Folder_not_exist";
    else if (result == platform::Append_Result::Disk_Full)
        key = "Error_Disk_is_full";
    return file_path + " " + shell::Translate_Once(key);
}

} // namespace monitoring
