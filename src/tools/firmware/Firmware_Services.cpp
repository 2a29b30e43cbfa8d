/*
 * Decides at connection whether the HEX folder holds a firmware file worth offering, and gets the
 * loader window asked for. Check_Firmware_Update takes the connected version, scans the files
 * List_HEX_Files names and leaves the best version in the shared State, which lives in the tools
 * layer. A refused firmware with a replacement starts a one-shot timer whose handler goes through
 * Open_Loader; one that is merely updatable only gets a message.
 */
#include "tools/firmware/Firmware_Services.h"

#include "core/Not_Built.h"
#include "tools/Tools_Layer_State.h"
#include "core/Shell_State.h"
#include "core/Show_Message.h"
#include "core/Translate.h"
#include "link/Comm_Request.h"
#include "link/Link_State.h"
#include "platform/File_System.h"
#include "tools/firmware/Loader_Protocol.h"
#include "tools/Tools_Events.h"

#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <strings.h>

namespace firmware {

namespace {
constexpr uint32_t Red_Text = 0x0000FF;
constexpr uint32_t Blue_Text = 0xFF0000;
} // namespace

State& state() { return tools::tools_layer().Firmware; }
void reset_state()
{
    state() = State{};
    // The loader keeps its own image and flags outside State, so it has to be put back separately.
    loader().Reset();
}

void Open_Loader()
{
    // A List_Protocol controller is sent to its boot loader first; its program then shows the window.
    if (comm::Link_Speaks_List()) {
        comm::Request_Job(comm::Comm_Request_To_Loader);
        return;
    }
    Q_EMIT tools::tools_events().Loader_Form_Asked();
}

std::string HEX_Folder() { return platform::Find_File_No_Case(shell::state().Start_Folder, "HEX") + "/"; }

std::vector<std::string> List_HEX_Files(const std::string& hex_folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    // The error_code forms make a missing folder or a failed step end the loop instead of
    // throwing; names gathered by then are still returned.
    for (std::filesystem::directory_iterator it(hex_folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // At least one character must stand before the extension: "a.hex" has 5 and passes, a bare
        // ".hex" has 4 and is left out.
        if (name.size() < 5 || ::strcasecmp(name.c_str() + name.size() - 4, ".hex") != 0)
            continue;
        std::error_code kind;
        if (it->is_regular_file(kind))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const int c = ::strcasecmp(a.c_str(), b.c_str());
        // Names that differ only in case fall back to byte order, so "A.hex" comes before "a.hex"
        // whatever order the directory gives.
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

void Check_Firmware_Update()
{
    State& s = state();
    const int32_t connected = comm::view().Firmware_Version;
    s.Update_Version = 0;
    s.Refused_Version_Flag = Firmware_Version_Allowed(connected) ? 0 : 1;
    if (!s.Refused_Version_Flag && !Firmware_Updatable(connected))
        return;
    // The version to beat. A refused firmware starts from 0, so even a version below the connected
    // one can be taken; otherwise only a higher one counts.
    int32_t best = s.Refused_Version_Flag ? 0 : connected;
    const std::string folder = HEX_Folder();
    s.Loader_Filter_Mode = 0;
    s.Version_Family = Select_Version_Family(connected);
    for (const std::string& name : List_HEX_Files(folder)) {
        Scan_Firmware_Info(folder + name, s.Image);
        const int32_t v = s.Image.Image_Version;
        if (s.Image.Has_Info() && s.Version_Family.Holds(v) && best < v && Firmware_Version_Allowed(v))
            best = v;
    }
    if (s.Refused_Version_Flag) {
        if (best != 0) {
            s.Update_Version = best;
            shell::Show_Message(shell::Kind_Timed_Text, shell::Translate_Once("MSG_Fatal_Hex_UpDate"), Red_Text);
            Timer_Loader_UpDate().start();
        } else {
            shell::Show_Message(shell::Kind_Text, shell::Translate_Once("MSG_Fatal_Hex"), Red_Text);
        }
        return;
    }
    if (best > connected) {
        s.Update_Version = best;
        shell::Show_Message(shell::Kind_New_HEX_Version, Version_Two_Decimals(best), Blue_Text);
    }
}

QTimer& Timer_Loader_UpDate()
{
    // Lives as long as the program; the loader window stops it when it closes.
    static QTimer* timer = [] {
        auto* t = new QTimer;
        t->setObjectName("Timer_Loader_UpDate");
        t->setSingleShot(true);
        t->setInterval(3000);
        QObject::connect(t, &QTimer::timeout, [] { Timer_Loader_UpDateTimer(); });
        return t;
    }();
    return *timer;
}

void Timer_Loader_UpDateTimer()
{
    Timer_Loader_UpDate().stop();
    Open_Loader();
}

} // namespace firmware
