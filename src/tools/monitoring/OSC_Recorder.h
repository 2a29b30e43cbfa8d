#pragma once
// The oscilloscope's recorder: live samples gathered in blocks of 100 and appended to the
// recording file a block at a time. A block lands whole or not at all; the samples held when the
// recording stops are written as whole records, so nothing the fitter saw is lost.
#include "model/OSC_File.h"
#include "platform/Record_File.h"

#include <QObject>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace monitoring {

enum class OSC_Write_Result {
    Nothing,  // no sample held, or no file
    Written,
    Full,     // the file is at its size limit: "Text_Full_File" shown, recording stopped
    Failed,   // the block could not be written: message shown, recording stopped
};

class OSC_Recorder : public QObject {
    Q_OBJECT
public:
    // The file the samples go to (folder + "/" + name).
    std::string File_Path;
    // The file is written while it holds fewer 16-bit words than this; tests make it small.
    int64_t Max_Words = OSC_Max_File_Words;
    // The system side of an append (bytes written while the file is shorter than max_length);
    // tests put failures here.
    using Append_Fn = std::function<platform::Append_Outcome(const std::string& path, const void* bytes, size_t size,
                                                             int64_t max_length)>;
    Append_Fn Append;

    OSC_Recorder();

    // A new recording: the buffer starts empty.
    void Start(const std::string& file_path);
    // One live sample; a full block is written at once.
    OSC_Write_Result Add(const OSC_Sample& sample);
    // The recording stops: the samples held go to the file as whole records.
    OSC_Write_Result Flush();
    // Drops the samples held.
    void Clear() { count_ = 0; }

    int Buffered() const { return count_; }

Q_SIGNALS:
    // Each full block, before it is written (the page shows the "rec" label and enables Record).
    void Block_Ready();
    // The recorder stopped itself: the file is full or could not be written.
    void Stopped();

private:
    OSC_Write_Result Write_Held();

    std::array<OSC_Sample, OSC_Block_Samples> buffer_{};
    int count_ = 0;
};

// The message a failed block shows: the file and the reason in the program's own texts.
std::string OSC_Write_Error_Text(const std::string& file_path, platform::Append_Result result);

} // namespace monitoring
