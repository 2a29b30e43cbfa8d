// Every page and every window whole, readable and reachable on the screen this run has (the screen's
// size comes from the offscreen platform's screen file: one ctest run per screen). The program
// starts as a fitter starts it, with skins on or off; a stand-in controller of each generation
// (and the SL model) is linked through the real port component where pages show live values. The
// main window is looked at in its design size and maximised, as the window manager maximises it.
#include "core/Settings_Class.h"
#include "link/Link_State.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "program/Window_Set.h"
#include "support/Fake_Engine.h"
#include "support/Layout_Check.h"
#include "support/Live_Program_Rig.h"
#include "support/Program_Windows.h"
#include "support/Screen_Start.h"
#include "tools/configuration/CFG_Option_List.h"
#include "tools/firmware/Loader_Protocol.h"
#include "windows/calibration/TForm_Lambda.h"
#include "windows/firmware/TForm_Loader.h"
#include "windows/configuration/TForm_MiniCFG.h"
#include "windows/configuration/TabSheet_Configuration.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSpinBox>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

using namespace test_support;

namespace {

enum class View { Offline, Newer, Older, SL };

struct Layout_Case {
    View view;
    bool skins;
};

std::string Name_Of(const Layout_Case& c)
{
    static const char* const views[] = {"Offline", "Newer", "Older", "SL"};
    return std::string(views[int(c.view)]) + (c.skins ? "_Skins_On" : "_Skins_Off");
}

// Printed by name: the padding bytes of the plain struct would make every discovered test name differ.
void PrintTo(const Layout_Case& c, std::ostream* os) { *os << Name_Of(c); }

std::string Screen_Name()
{
    const QRect g = QGuiApplication::primaryScreen()->geometry();
    return std::to_string(g.width()) + "x" + std::to_string(g.height());
}

// The offscreen platform has no title bar: a window manager's decoration takes this much of a
// maximised window's height and the borders a pixel each side.
constexpr int Title_Bar = 24;

class Window_Layout : public ::testing::TestWithParam<Layout_Case> {
protected:
    Live_Program live;
    std::vector<Layout_Offender> found;
    std::set<std::pair<std::string, std::string>> seen;

    void SetUp() override { live.Begin(); }
    void TearDown() override { live.End(); }

    void Start(bool skins, const std::string& more = {})
    {
        const Layout_Case c = GetParam();
        const std::string ini = std::string(Offline_Settings) + "Skin_On " + (skins ? "True" : "False") +
                                "\r\nFull_Screen False\r\n" + more;
        live.dir.Write(Settings_File_Name(), ini);
        if (c.view != View::Offline) {
            Fake_Identity id;
            if (c.view == View::Newer) {
                id = List_Identity();
                id.Live_Length = uint8_t(Fake_Live_Length(450));
            } else if (c.view == View::SL) {
                id = List_Identity("1.58", "KelvorSL");
                id.Live_Length = uint8_t(Fake_Live_Length(158));
            } else {
                id = Block_Identity();
                id.Live_Length = uint8_t(Fake_Live_Length(230));
            }
            const Engine_State idle = Idle_Engine(800, 4);
            ASSERT_NO_FATAL_FAILURE(live.Start_Fake(
                id, [&](Fake_List& l) { l.Play({{idle, 1}}); }, [&](Fake_Block& b) { b.Play({{idle, 1}}); }));
        }
        shell::Create_All_Windows();
        test_support::Main_Window()->Startup_After_Create();
        test_support::Main_Window()->show();
        Settle();
        if (c.view != View::Offline) {
            shell::Settings().Reply_Delay = 10;
            ASSERT_NO_FATAL_FAILURE(live.Connect());
        }
        Settle();
    }

    // Works off what the window's clocks would do next: the delayed skin steps and the rescaling
    // after a resize.
    static void Settle()
    {
        for (int i = 0; i < 50; ++i) {
            QApplication::processEvents();
            bool busy = false;
            if (test_support::Main_Window()->Timer_Event.isActive()) {
                test_support::Main_Window()->Timer_EventTimer();
                busy = true;
            }
            if (test_support::Main_Window()->Timer_Resize.isActive()) {
                test_support::Main_Window()->Timer_ResizeTimer();
                busy = true;
            }
            if (!busy)
                break;
        }
        QApplication::processEvents();
    }

    // As a window manager maximises: the available area less its title bar and borders.
    static void Maximise(QWidget* w)
    {
        // The platform maximises to the available area less its frame. A geometry of the widget's
        // own would take the maximised state away, and the window would come back at its start size.
        w->setWindowState(Qt::WindowMaximized);
        Settle();
    }
    static void Restore(QWidget* w)
    {
        w->setWindowState(Qt::WindowNoState);
        Settle();
    }

    void Look(QWidget* window, const std::string& where)
    {
        for (Layout_Offender& o : Check_Layout(window, where + ", " + Name_Of(GetParam()) + ", " + Screen_Name()))
            if (seen.insert({o.Control, o.Problem.substr(0, o.Problem.find(':'))}).second)
                found.push_back(std::move(o));
    }

    // Every page, every option group of the Configuration page and every tab of a page's own tabs.
    void Look_At_Pages(const std::string& size)
    {
        QTabWidget* pages = test_support::Main_Window()->PageControl_OstrelGAS;
        for (int p = 0; p < pages->count(); ++p) {
            pages->setCurrentIndex(p);
            Settle();
            const std::string page = "page " + pages->tabText(p).toStdString() + " (" + size + ")";
            if (p == shell::TForm_OstrelGAS::Configuration) {
                auto* cfg = test_support::Configuration_Page();
                const configuration::CFG_Option_List options = configuration::cfg_options();
                for (int i = 0; i < options.Count; ++i) {
                    cfg->Select_CFG_Option(options.Order[size_t(i)]);
                    Settle();
                    Look(test_support::Main_Window(), page + " group " + std::to_string(options.Order[size_t(i)]));
                }
                continue;
            }
            Look(test_support::Main_Window(), page);
            for (QTabWidget* tabs : pages->widget(p)->findChildren<QTabWidget*>()) {
                if (!tabs->isVisible())
                    continue;
                const int was = tabs->currentIndex();
                for (int t = 0; t < tabs->count(); ++t) {
                    tabs->setCurrentIndex(t);
                    Settle();
                    Look(test_support::Main_Window(), page + " tab " + tabs->tabText(t).toStdString());
                }
                tabs->setCurrentIndex(was);
                Settle();
            }
        }
    }

    void Expect_None() { EXPECT_TRUE(found.empty()) << found.size() << " offenders:\n" << Describe(found); }
};

TEST_P(Window_Layout, Main_Window_Pages)
{
    ASSERT_NO_FATAL_FAILURE(Start(GetParam().skins));
    Look_At_Pages("design size");
    Maximise(test_support::Main_Window());
    Look_At_Pages("maximised");
    Restore(test_support::Main_Window());
    Look_At_Pages("restored");
    Expect_None();
}

INSTANTIATE_TEST_SUITE_P(, Window_Layout,
                         ::testing::Values(Layout_Case{View::Offline, true}, Layout_Case{View::Offline, false},
                                           Layout_Case{View::Newer, true}, Layout_Case{View::Newer, false},
                                           Layout_Case{View::Older, true}, Layout_Case{View::Older, false},
                                           Layout_Case{View::SL, true}, Layout_Case{View::SL, false}),
                         [](const ::testing::TestParamInfo<Layout_Case>& i) { return Name_Of(i.param); });

// The other windows, each shown over the main window as the program shows it, and the new-car panel.
class Window_Layout_Windows : public Window_Layout {};

TEST_P(Window_Layout_Windows, Every_Window)
{
    ASSERT_NO_FATAL_FAILURE(Start(GetParam().skins, "Show_New_Car False\r\n"));
    Look(test_support::Main_Window()->Panel_New_Car, "new-car panel");
    test_support::Main_Window()->Button_IN_No_NewClick();
    Settle();
    for (int i = 1; i < shell::Window_Count(); ++i) {
        QWidget* w = nullptr;
        // Windows are named as their classes without the leading T ("Form_RPM" for TForm_RPM).
        const QString name = QLatin1String(shell::Window_Order()[i] + 1);
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == name)
                w = top;
        if (!w) {
            EXPECT_TRUE(shell::Built_On_First_Use(shell::Window_Order()[i])) << shell::Window_Order()[i] << " not found";
            continue;
        }
        // The quick-settings window is only ever shown with one of its types laid out, never bare:
        // each type with its help area (1 to 27) or the RPM map (28), holding the page's own
        // controls as the page shows them (the corrector button names its mode, as once the
        // corrector window closed). The map, given back, shows whole on the page again.
        if (std::string_view(shell::Window_Order()[i]) == "TForm_MiniCFG") {
            auto* popup = test_support::MiniCFG_Window();
            configuration::Lambda_Mode_Caption(test_support::Main_Window()->TabSheet_Configuration, 0);
            for (int type = 1; type <= 28; ++type) {
                configuration::Show_MiniCFG(popup, type);
                Settle();
                if (!popup->isVisible())
                    continue;
                Look(popup, "TForm_MiniCFG type " + std::to_string(type));
                // The label of the "close" check box is as wide as the panel from beside the box,
                // so its right end lies past the window; its text must show whole.
                QLabel* label = popup->Label_MiniCFG;
                std::erase_if(found, [](const Layout_Offender& o) {
                    return o.Control == "Label_MiniCFG" && o.Problem.rfind("clipped by its parents", 0) == 0;
                });
                EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), popup->width() - label->x())
                    << "type " << type << ": \"" << label->text().toStdString() << "\"";
                popup->close();
                Settle();
            }
            test_support::Main_Window()->PageControl_OstrelGAS->setCurrentIndex(shell::TForm_OstrelGAS::Configuration);
            test_support::Configuration_Page()->Select_CFG_Option(14);
            Settle();
            // Looked at afresh: an offender the window showed counts again here.
            for (Layout_Offender& o : Check_Layout(test_support::Main_Window(),
                                                   "page Configuration group 14 after the map's window, " +
                                                       Name_Of(GetParam()) + ", " + Screen_Name()))
                found.push_back(std::move(o));
            continue;
        }
        if (std::string_view(shell::Window_Order()[i]) == "TForm_Loader") {
            auto* loader = test_support::Loader_Window();
            loader->show();
            Settle();
            // Covering the list is what the prompt is for; the transfer gauge stays above it, so the
            // prompt's text must end above the gauge.
            loader->Show_Loader_Prompt(1, true);
            Settle();
            const QRect text(loader->Label_Loader_Prompt->mapTo(loader, QPoint()), loader->Label_Loader_Prompt->size());
            EXPECT_LT(text.bottom(), loader->Gauge_Loader_Transmit->geometry().top());
            // The list as a fitter picks a file from it (the prompt's own texts are checked where they are set).
            loader->Label_Loader_Prompt->clear();
            loader->Show_Loader_Prompt(0, false);
            Settle();
            Look(loader, "TForm_Loader");
            loader->hide();
            Settle();
            continue;
        }
        w->show();
        Settle();
        Look(w, shell::Window_Order()[i]);
        w->hide();
        Settle();
    }
    Expect_None();
}

// The loader's prompt while an upload resumes: the notice over the update message on the line
// under the list, and over the help while the prompt covers the list, whole in its label.
TEST_P(Window_Layout_Windows, Loader_Resume_Message_Fits_Its_Label)
{
    ASSERT_NO_FATAL_FAILURE(Start(GetParam().skins));
    auto* loader = test_support::Loader_Window();
    loader->show();
    Settle();
    firmware::loader().Loader_Restart_Flag = 1;
    for (const bool covering : {true, false}) {
        SCOPED_TRACE(covering ? "covering the list" : "under the list");
        loader->Show_Loader_Prompt(1, covering);
        Settle();
        QLabel* label = loader->Label_Loader_Prompt;
        ASSERT_TRUE(label->text().startsWith("The upload was interrupted")) << label->text().toStdString();
        const QRect room = label->contentsRect();
        const QRect need = QFontMetrics(label->font()).boundingRect(room, int(label->alignment() | Qt::TextWordWrap),
                                                                    label->text());
        EXPECT_LE(need.height(), room.height()) << Screen_Name() << ": \"" << label->text().toStdString() << "\"";
        EXPECT_LE(need.width(), room.width()) << Screen_Name();
    }
    firmware::loader().Loader_Restart_Flag = 0;
    loader->Show_Loader_Prompt(0, false);
    loader->hide();
    Settle();
}

INSTANTIATE_TEST_SUITE_P(, Window_Layout_Windows,
                         ::testing::Values(Layout_Case{View::Newer, true}, Layout_Case{View::Newer, false}),
                         [](const ::testing::TestParamInfo<Layout_Case>& i) { return Name_Of(i.param); });


// The window rescaled or restyled while a page shows: the page keeps the whole of its tab widget's
// page area, so every control of it is painted, without a page change to set it right.
class Window_Layout_Rescale : public Window_Layout {
protected:
    void Expect_Page_Whole(const std::string& when)
    {
        QTabWidget* pages = test_support::Main_Window()->PageControl_OstrelGAS;
        QWidget* page = pages->currentWidget();
        const QRect area = page->parentWidget()->rect();
        EXPECT_EQ(page->geometry(), area) << when << ": page " << pages->tabText(pages->currentIndex()).toStdString();
        for (QWidget* w : page->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(page) || w->objectName().isEmpty() || w->objectName().startsWith("qt_"))
                continue;
            const QRect r(w->mapTo(page, QPoint(0, 0)), w->size());
            EXPECT_TRUE(area.contains(r)) << when << ": " << w->objectName().toStdString() << " at " << r.x() << ","
                                          << r.y() << " " << r.width() << "x" << r.height() << " outside the page's "
                                          << area.width() << "x" << area.height();
        }
        // Every up-down made arrows-only stays so.
        for (QSpinBox* s : test_support::Main_Window()->findChildren<QSpinBox*>())
            if (s->property("drovan_arrows_only").toBool()) {
                EXPECT_TRUE(s->findChild<QLineEdit*>()->isHidden()) << when << ": " << s->objectName().toStdString();
            }
    }
    // A window manager's maximise or restore, and the rescale its clock runs.
    void Resize_To(Qt::WindowState state, const std::string& when)
    {
        test_support::Main_Window()->setWindowState(state);
        Settle();
        Expect_Page_Whole(when);
    }
};

TEST_P(Window_Layout_Rescale, F_Twice_And_A_Skin_Switch_Leave_The_Page_Whole)
{
    ASSERT_NO_FATAL_FAILURE(Start(GetParam().skins));
    QTabWidget* pages = test_support::Main_Window()->PageControl_OstrelGAS;
    for (const int p : {int(shell::TForm_OstrelGAS::General), int(shell::TForm_OstrelGAS::SettingsPage)}) {
        // Each page comes up first in the other page's window state.
        pages->setCurrentIndex(p);
        Settle();
        const std::string page = pages->tabText(p).toStdString();
        Resize_To(Qt::WindowMaximized, page + " maximised");
        Resize_To(Qt::WindowNoState, page + " restored");
        Resize_To(Qt::WindowMaximized, page + " maximised again");
    }
    // "Skins on" switched from the Settings page, twice, the window maximised.
    auto* skins = test_support::Main_Window()->findChild<QCheckBox*>("CheckBox_Skinned");
    for (int i = 0; i < 2; ++i) {
        skins->click();
        Settle();
        Resize_To(Qt::WindowMaximized, std::string("skins ") + (skins->isChecked() ? "on" : "off"));
    }
    for (Layout_Offender& o : Check_Layout(test_support::Main_Window(), "after the switches, " + Name_Of(GetParam()) + ", " + Screen_Name()))
        found.push_back(std::move(o));
    Expect_None();
}

// A group box's caption as shown: the skin's label over it while skins are on, else its own.
QString Shown_Caption(const QGroupBox* box)
{
    for (const QLabel* l : box->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (l->objectName().startsWith("Skin_Caption_Label_"))
            return l->text();
    return box->title();
}
// The caption's font (the label's, or the box's own).
QFont Caption_Font(const QGroupBox* box)
{
    for (const QLabel* l : box->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (l->objectName().startsWith("Skin_Caption_Label_"))
            return l->font();
    return box->font();
}
// Where the caption is drawn in the box; empty when there is none.
QRect Caption_Rect(const QGroupBox* box)
{
    for (const QLabel* l : box->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (l->objectName().startsWith("Skin_Caption_Label_"))
            return l->isVisibleTo(box) && !l->text().trimmed().isEmpty() ? l->geometry() : QRect();
    if (box->title().trimmed().isEmpty())
        return {};
    QStyleOptionGroupBox opt;
    opt.initFrom(box);
    opt.text = box->title();
    opt.lineWidth = 1;
    opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    opt.textAlignment = box->alignment();
    return box->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, box);
}

// F twice (maximised, restored, maximised again): the option groups' boxes keep the captions of
// their own keys, not the option list's short names, and the captions, the list's rows included,
// grow with the page like its other texts.
TEST_P(Window_Layout_Rescale, Option_Group_Captions_Keep_Their_Own_Text_And_Scale_With_The_Page)
{
    ASSERT_NO_FATAL_FAILURE(Start(GetParam().skins));
    shell::TForm_OstrelGAS* main = test_support::Main_Window();
    main->PageControl_OstrelGAS->setCurrentIndex(shell::TForm_OstrelGAS::Configuration);
    Settle();
    for (const Qt::WindowState state : {Qt::WindowMaximized, Qt::WindowNoState, Qt::WindowMaximized}) {
        main->setWindowState(state);
        Settle();
    }
    // A parameter label of the page: its text is as large as the page's texts are.
    const int page_text = QFontInfo(main->findChild<QLabel*>("Label_CFG_RPM_Source")->font()).pixelSize();
    const struct {
        const char* box;
        const char* caption;
    } boxes[] = {
        {"GroupBox_CFG_SwitchPG", "Switching Petrol -> Gas"},
        {"GroupBox_CFG_SwitchGP", "Switching Gas -> Petrol"},
        {"GroupBox_CFG_SwitchGP_RPM", "Temporary switching Gas <-> Petrol"},
        {"GroupBox_CFG_RPM_Source", "R.P.M. source"},
        {"GroupBox_CFG_Save_Map", "Save map"},
        {"GroupBox_CFG_Injection", "Gas injectors"},
        {"RadioGroup_CFG_Check_Sensors", "Sensors checking"},
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.box);
        auto* box = main->findChild<QGroupBox*>(b.box);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(Shown_Caption(box).toStdString(), b.caption);
        EXPECT_GE(QFontInfo(Caption_Font(box)).pixelSize() * 10, page_text * 8) << "page " << page_text;
    }
    // The list's rows: the skinned buttons while skins are on, else the labels.
    int rows = 0;
    for (QWidget* row : main->findChild<QWidget*>("Panel_CFG_Options_List")->findChildren<QWidget*>()) {
        const bool button = row->objectName().startsWith("Button_CFG_Option_");
        const bool label = qobject_cast<QLabel*>(row) && row->objectName().startsWith("Label_CFG_");
        if (!row->isVisible() || !(GetParam().skins ? button : label))
            continue;
        ++rows;
        EXPECT_GE(QFontInfo(row->font()).pixelSize() * 10, page_text * 8)
            << row->objectName().toStdString() << " against the page's " << page_text;
    }
    EXPECT_EQ(rows, 16);
}

// At design size the AutoCalibration page's adjustment shows its settings in one row, where the
// box's "Settings" caption (or the skin's label for it) would cover "Pause".
TEST_P(Window_Layout_Rescale, Adjustment_Settings_Caption_Leaves_Pause_Clear)
{
    ASSERT_NO_FATAL_FAILURE(Start(GetParam().skins));
    shell::TForm_OstrelGAS* main = test_support::Main_Window();
    main->PageControl_OstrelGAS->setCurrentIndex(shell::TForm_OstrelGAS::AutoCalibration);
    Settle();
    auto* box = main->findChild<QGroupBox*>("GroupBox_ACB_Settings");
    auto* pause = main->findChild<QLabel*>("Label_ACB_Pause");
    auto* sub_pages = main->findChild<QTabWidget*>("PageControl_ACB");
    ASSERT_TRUE(box && pause && sub_pages);
    for (const int sub_page : {1, 0, 1}) {
        SCOPED_TRACE(sub_page);
        sub_pages->setCurrentIndex(sub_page);
        Settle();
        ASSERT_EQ(sub_pages->currentIndex(), sub_page);
        const QRect caption = Caption_Rect(box);
        EXPECT_FALSE(caption.intersects(pause->geometry()))
            << "caption at " << caption.x() << "," << caption.y() << " " << caption.width() << "x" << caption.height()
            << ", Pause at " << pause->x() << "," << pause->y();
        // Where the box has room for it, the caption shows.
        if (sub_page == 0) {
            EXPECT_FALSE(caption.isEmpty());
            EXPECT_EQ(Shown_Caption(box).toStdString(), "Settings");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, Window_Layout_Rescale,
                         ::testing::Values(Layout_Case{View::Offline, true}, Layout_Case{View::Offline, false}),
                         [](const ::testing::TestParamInfo<Layout_Case>& i) { return Name_Of(i.param); });

} // namespace
