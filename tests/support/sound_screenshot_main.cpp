// Pictures of the sound window over the started main window: drovan_sound_screenshot OUT_FOLDER.
// Saves sound_window_<case>.png (the window alone) and sound_over_main_<case>.png (the whole
// screen): a threshold event chosen with its editor, the lambda time chosen, and a missing file
// chosen while two sounds wait in the queue.
#include "program/Program.h"
#include "core/Settings_Class.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Program_Windows.h"
#include "support/Screen_Settle.h"
#include "support/Screen_Start.h"
#include "tools/monitoring/Monitoring_Services.h"
#include "tools/monitoring/Sound_Events.h"
#include "windows/monitoring/TForm_Sound.h"

#include <QApplication>
#include <QListWidget>
#include <QScreen>

#include <cstdio>
#include <string>

using namespace test_support;

// Prepares one settings file and its sound files, then builds and destroys a full set of windows
// for each case, so that the row chosen in one case is not carried into the next.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    program::Program program;
    const QString out = Shot_Folder_Of(argc, argv);
    if (out.isEmpty())
        return 2;

    // The settings are written twice: the sound paths lie inside the start folder, so the folder
    // must exist before the full text can be put together.
    Shot_Start start(Offline_Settings);
    const Temp_Folder& folder = start.folder;
    // Most events with their default files, two switched off, one with a file elsewhere.
    std::string ini = std::string(Offline_Settings) + "Full_Screen False\r\n";
    const struct {
        int event;
        const char* file;
        int param;
    } sounds[] = {{0, "Sound/Welcome.wav", 0},         {8, "Sound/Low_DiffPress.wav", 70},
                  {9, "Sound/High_DiffPress.wav", 200}, {10, "Sound/Low_TempVap.wav", 400},
                  {13, "Elsewhere/Horn.wav", 0},         {14, "Sound/Rich_Mixture.wav", 10},
                  {15, "Sound/Lean_Mixture.wav", 10},    {16, "Sound/Error_Leakage_Gas.wav", 0}};
    // Each entry gives two settings lines. Event 8 becomes Sound_8 with the full path of
    // Low_DiffPress.wav, and Sound_AP_8 with 70.
    for (const auto& s : sounds)
        ini += "Sound_" + std::to_string(s.event) + " " + folder.Path(s.file) + "\r\nSound_AP_" +
               std::to_string(s.event) + " " + std::to_string(s.param) + "\r\n";
    start.Write_Settings(ini);
    folder.Write("Elsewhere/Horn.wav", "RIFF");
    // The files hold just the four letters RIFF, enough for them to exist. Error_Leakage_Gas.wav
    // is left out on purpose: event 16 names it, and the missing_file_queue case needs it to be
    // absent.
    for (const char* name : {"Welcome.wav", "Low_DiffPress.wav", "High_DiffPress.wav", "Low_TempVap.wav",
                             "Rich_Mixture.wav", "Lean_Mixture.wav"})
        folder.Write(std::string("Sound/") + name, "RIFF");
    const struct {
        const char* name;
        int event;
        bool queue;
    } shots[] = {{"threshold", 8, false}, {"lambda_time", 14, false}, {"missing_file_queue", 16, true}};
    for (const auto& shot : shots) {
        program::Reset_Program_State();
        shell::Create_All_Windows();
        test_support::Main_Window()->Startup_After_Create();
        test_support::Main_Window()->show();
        test_support::Sound_Window()->show();
        // Sounds are queued once the windows exist and before the first wait. Event 9 has its
        // file, event 16 does not.
        if (shot.queue) {
            monitoring::Queue_Sound(9);
            monitoring::Queue_Sound(16);
        }
        Settle();
        // The event number serves as the row number, so the list must keep its rows in event
        // order.
        test_support::Sound_Window()->CheckListBox_Sound->setCurrentRow(shot.event);
        // A second wait lets the window show the chosen event's editor before the grab.
        Settle();
        const QString name = QString::fromLatin1(shot.name);
        test_support::Sound_Window()->grab().save(out + "/sound_window_" + name + ".png");
        // Qt gives a null screen when there is none; then just the whole-screen picture is
        // skipped.
        if (QScreen* screen = QGuiApplication::primaryScreen())
            screen->grabWindow(0).save(out + "/sound_over_main_" + name + ".png");
        test_support::Sound_Window()->close();
        // FormDestroy is called on the main window while it still exists, so it has to come before
        // the windows are destroyed.
        test_support::Main_Window()->FormDestroy();
        shell::Destroy_All_Windows();
    }
    return 0;
}
