#pragma once
// The boot loader's side of the port: polls, the upload of a firmware file record by record, its
// time-out rules with the restart from the file's start, and the configuration copy taken before
// an upload. Frames go through the link's Request_Buf and Queue_Tx_Frame; accepted 0xF1 replies
// come back through Loader_Reply. The window side (connection states, prompts, closing) is told
// through signals, so the exchange runs without a window in tests.
#include "model/Firmware_Image.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <string>

namespace firmware {

inline constexpr uint8_t Loader_Poll_Command = 0x81;
inline constexpr uint8_t Record_Announce_Command = 0x83;
inline constexpr uint8_t Record_Data_Command = 0x86;

// Test seam: the varying low six bits of an announce's kind byte, 0..62; without one, random.
class Loader_Kind_Bits_Seam {
public:
    virtual ~Loader_Kind_Bits_Seam() = default;
    virtual int Next() = 0;
};

class Loader_Protocol : public QObject {
    Q_OBJECT
public:
    Loader_Protocol();
    ~Loader_Protocol() override;
    Loader_Protocol(const Loader_Protocol&) = delete;
    Loader_Protocol& operator=(const Loader_Protocol&) = delete;

    // Back to the state at start-up: no file, no boot loader seen, no window side (every receiver
    // of the signals below let go).
    void Reset();

    Loader_Kind_Bits_Seam* Kind_Bits_Seam = nullptr;

    // Byte 2 of the last poll answer (version x 100) and its text ("0.03"); byte 3, the device
    // letter, goes to state().Loader_Device_Letter. Records are walked by that letter's full
    // lengths: a file is only ever sent to a boot loader of its own device.
    int32_t Loader_Version = 0;
    std::string Loader_Version_Text;
    // An announce or data frame got no reply: the next poll answer restarts from the file start.
    uint8_t Loader_Restart_Flag = 0;
    // The user has been asked to switch the ignition off.
    uint8_t Power_Cycle_Flag = 0;

    // The file being sent (HEX_Folder + Selected_HEX_File) and the walk over it. Its bytes are read
    // once, at Load, and kept until the upload completes, stops or the window closes: a restart
    // after a line break sends that same image again, whatever became of the file meanwhile.
    // Firmware_File_Open: the walk is under way. Record_Length is the upload's: n at the announce,
    // the record's bytes without header and sum (the address counted) once the data frame is built.
    std::string Firmware_Path;
    bool Firmware_File_Open = false;
    int64_t Record_Start_Pos = 0;
    uint8_t Record_Kind = 0;
    uint8_t Record_Length = 0;
    // The record being sent, as the reader decodes its header.
    Record_Header Record_Head;

    // Gauge_Loader_Transmit during the upload: file bytes sent, of the file size.
    int64_t Gauge_Progress = 0;
    int64_t Gauge_Max = 0;

    void Send_Loader_Poll();
    void Loader_Reply();
    // Reply time-out of an announce or data frame (the link repeats a poll by itself).
    void Loader_Time_Out();
    void Send_Next_Record();
    void Send_Record_Data();

    // Reads Firmware_Path whole and starts the walk at its first record, as Open_Firmware_Image.
    bool Open_Firmware_File();
    // Takes the image (the bytes Load checked) and starts the walk after its device letter; the
    // gauge then counts that byte of the image's size. False, with no image kept, when it is empty
    // or for another device than the boot loader's.
    bool Open_Firmware_Image(std::string image);
    // Ends the walk (gauge 0). The image stays while an upload waits for its restart, and goes
    // otherwise.
    void Close_Firmware_File();
    // Version x 100 as text without trailing zeros: 3 -> "0.03", 10 -> "0.1", 100 -> "1".
    static std::string Version_Text(int32_t version);

Q_SIGNALS:
    // The window side: the first poll answer after a disconnect.
    void Connected_State();
    // A pending "Q" met a reply.
    void Close_Loader();
    // The whole file has been sent and acknowledged.
    void Upload_Completed();
    // The upload stopped before its end; text key of the reason. Nothing more of the file is sent.
    void Upload_Stopped(const std::string& key);
    // An announce or data frame got no reply: the upload goes again from the file's start.
    void Upload_Interrupted();
    // Gauge progress or maximum changed.
    void Gauge_Changed();

private:
    void Restart_Upload();
    void Stop_Upload(const std::string& key);
    void Set_Gauge(int64_t progress);
    bool Read(uint8_t* bytes, size_t count);
    // Walks the image from its first record: the gauge at 1, of the image's size.
    void Start_Walk();
    std::string image_;
    size_t pos_ = 0;
};

// The program's one exchange.
Loader_Protocol& loader();

// The loader window is asked for through tools::tools_events().Loader_Form_Asked.

inline constexpr const char* Temp_CFG_Name = "Temp.cfg";

// The configuration copy taken before an upload: the injector factors, the configuration keys
// and the calibration points into a fresh "Temp.cfg" in the configuration folder, written beside
// and renamed so that a failed write leaves the previous copy whole, then its dated copy under
// "History". False, with the reason in `why`, when the copy could not be written.
bool Write_Temp_CFG(std::string* why);

} // namespace firmware
