/*
 * Drives the upload of a firmware image to the boot loader as a chain of answers.
 * Open_Firmware_File or Open_Firmware_Image keeps the bytes and puts the walk behind the device
 * letter; Loader_Reply then picks the next frame by the command last sent. Send_Next_Record
 * announces a record and Send_Record_Data sends its bytes, both moving pos_ and the gauge. A
 * time-out sets Loader_Restart_Flag, after which a poll answer begins the same image again.
 * Write_Temp_CFG stands apart and saves the current configuration to a file.
 */
#include "tools/firmware/Loader_Protocol.h"

#include "tools/Tools_Layer_State.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "core/Param_File.h"
#include "core/Translate.h"
#include "link/Comm_Request.h"
#include "link/Link.h"
#include "link/Link_Services.h"
#include "link/Link_State.h"
#include "model/Car_Calibration_Keys.h"
#include "model/Car_Config_File.h"
#include "platform/File_System.h"
#include "tools/firmware/Firmware_Services.h"

#include <QDir>
#include <QRandomGenerator>

#include <cstring>

namespace firmware {

Loader_Protocol::Loader_Protocol() = default;

Loader_Protocol::~Loader_Protocol() = default;

void Loader_Protocol::Reset()
{
    // Receivers are let go first, so the Gauge_Changed that closing an open walk emits reaches
    // nobody.
    disconnect(this, nullptr, nullptr, nullptr);
    // Close_Firmware_File keeps the image while this flag is set, so it must be 0 before that
    // call.
    Loader_Restart_Flag = 0;
    Close_Firmware_File();
    Kind_Bits_Seam = nullptr;
    Loader_Version = 0;
    Loader_Version_Text.clear();
    Loader_Restart_Flag = 0;
    Power_Cycle_Flag = 0;
    Firmware_Path.clear();
    Record_Start_Pos = 0;
    Record_Kind = 0;
    Record_Length = 0;
    Record_Head = {};
    Gauge_Progress = 0;
    Gauge_Max = 0;
}

Loader_Protocol& loader() { return tools::tools_layer().Loader; }

std::string Loader_Protocol::Version_Text(int32_t version)
{
    // The whole part comes first, then one or two decimals: 250 gives "2.5" because its last digit
    // is 0, and 103 gives "1.03".
    std::string text = std::to_string(version / 100);
    const int32_t cents = version % 100;
    if (cents != 0) {
        text += '.';
        text += char('0' + cents / 10);
        if (cents % 10 != 0)
            text += char('0' + cents % 10);
    }
    return text;
}

void Loader_Protocol::Set_Gauge(int64_t progress)
{
    Gauge_Progress = progress;
    Q_EMIT Gauge_Changed();
}

bool Loader_Protocol::Read(uint8_t* bytes, size_t count)
{
    // Once pos_ is known to lie inside the image, the subtraction cannot wrap, while pos_ + count
    // could. A refused read copies nothing and leaves pos_ where it was.
    if (pos_ > image_.size() || count > image_.size() - pos_)
        return false;
    std::memcpy(bytes, image_.data() + pos_, count);
    pos_ += count;
    return true;
}

void Loader_Protocol::Send_Loader_Poll()
{
    const uint8_t frame[] = {comm::Loader_Protocol, Loader_Poll_Command, Loader_Poll_Command, Loader_Poll_Command};
    comm::Queue_Tx_Frame(frame, sizeof frame, 5, 5);
}

void Loader_Protocol::Start_Walk()
{
    // Byte 0 is the device letter, which both callers have already compared with the boot
    // loader's, so the first record header is at 1.
    pos_ = 1;
    Gauge_Max = int64_t(image_.size());
    Firmware_File_Open = true;
    Set_Gauge(1);
}

bool Loader_Protocol::Open_Firmware_File()
{
    std::string bytes;
    if (!Read_Firmware_File(Firmware_Path, bytes)) {
        Loader_Restart_Flag = 0;
        Close_Firmware_File();
        return false;
    }
    return Open_Firmware_Image(std::move(bytes));
}

bool Loader_Protocol::Open_Firmware_Image(std::string image)
{
    // A new upload: nothing of an earlier image is kept.
    Loader_Restart_Flag = 0;
    Close_Firmware_File();
    if (image.empty() || uint8_t(image[0]) != state().Loader_Device_Letter)
        return false;
    image_ = std::move(image);
    Start_Walk();
    return true;
}

void Loader_Protocol::Close_Firmware_File()
{
    if (!Loader_Restart_Flag) {
        image_.clear();
        image_.shrink_to_fit();
    }
    // Without an open walk the gauge is left alone, so closing twice emits no second signal.
    if (!Firmware_File_Open)
        return;
    Firmware_File_Open = false;
    Set_Gauge(0);
}

void Loader_Protocol::Stop_Upload(const std::string& key)
{
    // Cleared before closing: otherwise the image would be kept and the next poll answer would
    // start the stopped upload again.
    Loader_Restart_Flag = 0;
    Close_Firmware_File();
    Q_EMIT Upload_Stopped(key);
    // The boot loader stays connected and idle.
    Send_Loader_Poll();
}

void Loader_Protocol::Loader_Reply()
{
    const comm::State& s = comm::view();
    comm::Link* link = comm::Link::Active();
    // The wait for this answer is over. Both timers stop before anything new is queued, and the
    // connection timer starts afresh at the end.
    if (link) {
        link->Timer_Sending.stop();
        link->Timer_Connect.stop();
    }
    if (s.Request_Code == comm::Comm_Request_Loader_Start) {
        // Answers to records are handled only in the branch for request code 0, so the start
        // request is withdrawn before the first record is announced.
        comm::Request_Job(comm::Comm_Request_None);
        Send_Next_Record();
    } else if (s.Request_Code == comm::Comm_Request_Loader_Quit) {
        comm::Request_Job(comm::Comm_Request_None);
        Q_EMIT Close_Loader();
    } else if (s.Request_Code == 0) {
        switch (s.Sending_Buf[1]) {
        case Loader_Poll_Command:
            Loader_Version = s.Receive_Buf[2];
            Loader_Version_Text = Version_Text(Loader_Version);
            state().Loader_Device_Letter = s.Receive_Buf[3];
            // The flag is not set here: the signal is repeated at each poll answer until its
            // receiver sets it.
            if (!state().Loader_Connected_Flag)
                Q_EMIT Connected_State();
            if (Loader_Restart_Flag)
                Restart_Upload();
            else
                Send_Loader_Poll();
            break;
        case Record_Announce_Command: Send_Record_Data(); break;
        case Record_Data_Command: Send_Next_Record(); break;
        default: break;
        }
    }
    // A foreign pending code sends nothing: the loader waits until the link quality runs out.
    if (link)
        link->Timer_Connect.start();
}

void Loader_Protocol::Restart_Upload()
{
    // The image the upload began with, from its start; the file is not read again.
    if (image_.empty()) {
        Stop_Upload("Error_Loader_File_Read");
        return;
    }
    // After a power cycle another boot loader may answer: an image for another device is never sent.
    if (uint8_t(image_[0]) != state().Loader_Device_Letter) {
        Stop_Upload("Error_Loader_Restart_Device");
        return;
    }
    Start_Walk();
    Send_Next_Record();
}

// Announces the record at pos_, whether it is the first, the next or a repeated one. Only the
// header byte is consumed; the body waits for Send_Record_Data, which runs when the announce is
// answered.
void Loader_Protocol::Send_Next_Record()
{
    if (!Firmware_File_Open) {
        Send_Loader_Poll();
        return;
    }
    if (pos_ >= image_.size()) {
        // Every record of the image has been taken: the gauge stays full.
        image_.clear();
        image_.shrink_to_fit();
        Firmware_File_Open = false;
        Loader_Restart_Flag = 0;
        Q_EMIT Upload_Completed();
        Send_Loader_Poll();
        return;
    }
    // One step for the header. Send_Record_Data adds the length and 1 more, so a record of 16
    // bytes takes the gauge from 100 to 101 and then to 118; Loader_Time_Out takes the same 18 off
    // before a repeat.
    Set_Gauge(Gauge_Progress + 1);
    // Noted before the header is read, so a repeat can begin at the header again.
    Record_Start_Pos = int64_t(pos_);
    uint8_t h = 0;
    if (!Read(&h, 1)) {
        Stop_Upload("Error_Loader_File_Read");
        return;
    }
    const uint8_t letter = state().Loader_Device_Letter;
    if (!Known_Device_Letter(letter)) {
        Stop_Upload("Error_Loader_File_Read");
        return;
    }
    Record_Head = Decode_Record_Header(h, letter);
    Record_Kind = Record_Head.Record_Kind;
    // A record of 16 bytes is announced as 19, or as 20 when scrambled.
    Record_Length = Record_Head.Data_Length;
    // The data frame: F1 86, the record's bytes, the key of a scrambled record, the frame's sum.
    const int length_byte = Record_Head.Record_Length + 3 + (Record_Kind == Kind_Scrambled ? 1 : 0);
    // A record that runs past the end of the file is never announced.
    if (Record_Start_Pos + int64_t(Record_Head.File_Bytes()) > Gauge_Max) {
        Stop_Upload("Error_Loader_File_Read");
        return;
    }
    const uint8_t frame[] = {comm::Loader_Protocol, Record_Announce_Command,
                             uint8_t((Kind_Bits_Seam ? Kind_Bits_Seam->Next() % 63 : int(QRandomGenerator::global()->bounded(63))) | Record_Kind),
                             uint8_t(length_byte)};
    comm::Queue_Tx_Frame(frame, sizeof frame, 5, 3);
}

void Loader_Protocol::Send_Record_Data()
{
    if (!Firmware_File_Open) {
        Send_Loader_Poll();
        return;
    }
    // Replaces the announce's Data_Length. Loader_Time_Out needs this value to take the right
    // amount off the gauge.
    Record_Length = Record_Head.Record_Length;
    uint8_t request_length = uint8_t(Record_Length + 3);
    Set_Gauge(Gauge_Progress + Record_Length + 1);
    uint8_t frame[comm::Link_Buffer_Size + 2] = {comm::Loader_Protocol, Record_Data_Command};
    size_t count = 2 + size_t(Record_Length);
    bool whole;
    if (Record_Kind == Kind_Scrambled) {
        uint8_t key = 0;
        // The key stands before the data in the image but follows it in the frame, so it is read
        // into a variable first.
        whole = Read(&key, 1) && Read(frame + 2, Record_Length);
        frame[2 + Record_Length] = key;
        request_length = uint8_t(request_length + 1);
        ++count;
    } else {
        uint8_t file_sum = 0;
        // The record's own sum is read only to bring pos_ to the next header; count leaves it out
        // of the frame.
        whole = Read(frame + 2, Record_Length) && Read(&file_sum, 1);
    }
    // A record cut by the image's end: nothing past it goes out.
    if (!whole) {
        Stop_Upload("Error_Loader_File_Read");
        return;
    }
    comm::Queue_Tx_Frame(frame, count, request_length, 3);
}

void Loader_Protocol::Loader_Time_Out()
{
    const comm::State& s = comm::view();
    // The first silence does not repeat the record. It polls, and the flag makes the answer start
    // the image from its first record; later silences, while the flag stands, take the branches
    // below.
    if (!Loader_Restart_Flag) {
        Send_Loader_Poll();
        Loader_Restart_Flag = 1;
        Q_EMIT Upload_Interrupted();
        return;
    }
    if (s.Sending_Buf[1] == Record_Data_Command && !Firmware_File_Open) {
        // The file went with a disconnect: the boot loader is polled until the restart.
        Send_Loader_Poll();
        return;
    }
    if (s.Sending_Buf[1] == Record_Data_Command) {
        // The record's announce and data frame are taken off the gauge and the record goes again.
        Set_Gauge(Gauge_Progress - (Record_Length + 2));
        // The body has already been read, so the walk goes back to the header, for which
        // Send_Next_Record counts its 1 again.
        pos_ = size_t(Record_Start_Pos);
        Send_Next_Record();
        return;
    }
    comm::Send_Request();
}


bool Write_Temp_CFG(std::string* why)
{
    shell::Settings_Class& settings = shell::Settings();
    // An unset or vanished folder is replaced by "Config" under the start folder, and the setting
    // itself takes that value for later use too.
    if (settings.CFG_File_Path.empty() || !platform::Folder_Exists(settings.CFG_File_Path)) {
        settings.CFG_File_Path = shell::state().Start_Folder + "/Config";
        if (!platform::Folder_Exists(settings.CFG_File_Path) &&
            !QDir().mkpath(QString::fromLocal8Bit(settings.CFG_File_Path.c_str()))) {
            if (why)
                *why = settings.CFG_File_Path + ": cannot be created";
            return false;
        }
    }
    const std::string folder = settings.CFG_File_Path;
    shell::Param_File_Class& f = shell::Param_File();
    // Three empty lists: the copy holds only what is written now.
    f.Release();
    f.Loaded = true;
    // The language is switched only while the keys are written. It is put back before the result
    // is looked at, so a failed save leaves the user's language unchanged too.
    const std::string language = settings.Language;
    if (settings.English_Menu)
        settings.Language = "English";
    shell::Load_Language_File();
    calibration::ADJ_Write_Factors();
    configuration::Save_CFG_Keys();
    calibration::CLB_Write_Points();
    const bool saved = f.Save(folder + "/" + Temp_CFG_Name);
    if (!saved && why)
        *why = f.Last_Error;
    shell::Release_Language_File();
    settings.Language = language;
    if (!saved)
        return false;
    // Reached only after a successful save; how the dated copy turns out does not change the
    // result.
    configuration::Save_CFG_History(folder, Temp_CFG_Name);
    return true;
}

} // namespace firmware
