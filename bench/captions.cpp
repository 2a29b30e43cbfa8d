// Captioning the main window as a language change does (the language file loaded, every caption,
// the group boxes and the tool-tips), against a plain repaint of the same window in the same run.
#include "Qt_Bench_Main.h"
#include "core/Settings_Class.h"
#include "core/Translate.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Program_Windows.h"
#include "support/Temp_Folder.h"
#include "windows/shell/Main_Captions.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

std::string Ini_Name() { return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString() + ".ini"; }

// The main window shown, a small language file in the Cyrillic code page chosen.
struct Main_Window_Rig {
    Temp_Folder dir;
    Scoped_Current_Dir cwd{dir.Root()};
    Main_Window_Rig()
    {
        dir.Write(Ini_Name(), "Full_Screen False\r\nSkin_On False\r\n");
        dir.Write("Language/Test.lng", "Test\r\nTabSheet_General \xce\xe1\xf9\xe8\xe5\r\nLabel_Port_Name \xcf\xee\xf0\xf2\r\n");
        program::Reset_Program_State();
        shell::Create_All_Windows();
        test_support::Main_Window()->Startup_After_Create();
        test_support::Main_Window()->show();
        QApplication::processEvents();
        shell::Settings().Language = "Test";
        shell::translation_state().Language_Charset = 204;
    }
    ~Main_Window_Rig()
    {
        shell::Destroy_All_Windows();
        program::Reset_Program_State();
    }
};

void BM_Main_Window_Plain_Repaint(benchmark::State& st)
{
    Main_Window_Rig rig;
    for (auto _ : st)
        test_support::Main_Window()->repaint();
}
BENCHMARK(BM_Main_Window_Plain_Repaint)->Unit(benchmark::kMillisecond);

// The language file loaded, Caption_Main_Window with its last step (group boxes, hints, car file),
// the file released.
void BM_Caption_Main_Window_With_Hints(benchmark::State& st)
{
    Main_Window_Rig rig;
    for (auto _ : st) {
        shell::Load_Language_File();
        shell::Caption_Main_Window(test_support::Main_Window());
        shell::Release_Language_File();
    }
}
BENCHMARK(BM_Caption_Main_Window_With_Hints)->Unit(benchmark::kMillisecond);

// The same, painted afterwards, as the user sees a language change.
void BM_Caption_Main_Window_And_Repaint(benchmark::State& st)
{
    Main_Window_Rig rig;
    for (auto _ : st) {
        shell::Load_Language_File();
        shell::Caption_Main_Window(test_support::Main_Window());
        shell::Release_Language_File();
        test_support::Main_Window()->repaint();
    }
}
BENCHMARK(BM_Caption_Main_Window_And_Repaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return Run_Qt_Benchmarks(argc, argv); }
