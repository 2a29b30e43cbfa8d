// Pictures of the floating indicator windows: drovan_ico_windows_screenshot OUT_FOLDER. The
// program starts in a temporary folder with live values as after a controller's reply; the
// windows of slots 1, 4, 9 and 11 are opened, each shown at its design size and at 420 x 280 after
// the resize timer's relayout; then a recording is replayed on the Oscilloscope page and slots 1
// and 4 are shown again with the red "OSC" mark, slot 9 live beside them at 300 x 200.
#include "program/Program.h"
#include "core/File_Chooser.h"
#include "link/Live_Data.h"
#include "model/OSC_File.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Program_Windows.h"
#include "support/Screen_Settle.h"
#include "support/Screen_Start.h"
#include "tools/monitoring/Indicator_Slots.h"
#include "windows/monitoring/TForm_ICO.h"
#include "windows/monitoring/TabSheet_Oscilloscope.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <cstdio>
#include <string>

using namespace test_support;

namespace {

monitoring::TForm_ICO* Window(int slot) { return monitoring::indicator_state().Window[size_t(slot)].data(); }

// The size a user's drag ends at, then the 200 ms relayout.
void Size(int slot, int width, int height)
{
    monitoring::TForm_ICO* w = Window(slot);
    w->resize(width, height);
    monitoring::indicator_state().Indicator_Current = slot;
    w->Timer_ICOTimer();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    program::Program program;
    const QString out = Shot_Folder_Of(argc, argv);
    if (out.isEmpty())
        return 2;
    const Shot_Start start(Offline_Settings);
    program::Reset_Program_State();
    shell::Create_All_Windows();
    shell::TForm_OstrelGAS* main = test_support::Main_Window();
    monitoring::TabSheet_Oscilloscope* osc = test_support::Oscilloscope_Page();
    if (!main || !osc)
        return 1;
    main->show();

    comm::Live_Values& v = comm::live_decoder().Values;
    v.Live_RPM = 2450;
    v.Live_Temp_Vap = 853;
    v.Live_Press_Vap = 236;
    v.Live_Press_Coll = 118;
    v.Live_Press_Diff = 118;
    v.Live_Lambda = 44;

    int rc = 0;
    auto save = [&](int slot, const std::string& name) {
        Settle();
        if (!Window(slot)->grab().save(out + "/" + QString::fromStdString(name)))
            rc = 1;
    };
    const int slots[] = {1, 4, 9, 11};
    for (int slot : slots) {
        monitoring::Show_Indicator_Window(slot);
        save(slot, "ico_" + std::to_string(slot) + "_design.png");
    }
    for (int slot : slots) {
        Size(slot, 420, 280);
        save(slot, "ico_" + std::to_string(slot) + "_420x280.png");
    }

    // A recording at its first sample: speed 1875, vaporizer 47.5 degrees.
    std::string bytes(2 * monitoring::OSC_Sample_Bytes, '\0');
    for (int n = 0; n < 2; ++n)
        monitoring::Encode_OSC_Sample(monitoring::Make_OSC_Sample(1875 + n, 950, 720, 475, 210, 96, 52, 40),
                                      reinterpret_cast<uint8_t*>(&bytes[size_t(n) * monitoring::OSC_Sample_Bytes]));
    const std::string file = start.folder.Write("drive.osc", bytes);
    shell::File_Chooser_Handler() = [file](const shell::File_Choice&) { return file; };
    osc->Button_OSC_FromFile->click();
    monitoring::Show_Indicator_Values(comm::live_values());
    Size(9, 300, 200);
    for (int slot : {1, 4, 9})
        save(slot, "ico_" + std::to_string(slot) + "_replay.png");

    monitoring::reset_indicator_state();
    shell::Destroy_All_Windows();
    return rc;
}
