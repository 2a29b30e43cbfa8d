#include "program/TForm_OstrelGAS.h"
#include "program/Window_Set.h"
#include "windows/shell/Window_Controls.h"
#include "windows/widgets/Font_Fit.h"
#include "windows/widgets/Own_Sheet.h"
#include "windows/widgets/Path_Label.h"
#include "windows/widgets/Backdrop_Label.h"

#include "tools/calibration/ACB_Steps.h"
#include "tools/calibration/CLB_Draw.h"
#include "tools/calibration/Calibration_Services.h"
#include "tools/link/Device_Password.h"
#include "tools/Tools_Events.h"
#include "windows/calibration/TabSheet_AutoCalibration.h"
#include "windows/widgets/Window_Placement.h"
#include "windows/widgets/Main_Window_Ref.h"
#include "windows/calibration/ADJ_Panel.h"
#include "windows/calibration/CLB_Chart.h"
#include "windows/calibration/TabSheet_Calibration.h"
#include "model/Car_Config_File.h"
#include "model/Configuration_Services.h"
#include "model/Configuration_State.h"
#include "windows/configuration/TForm_MiniCFG.h"
#include "windows/configuration/TForm_OG_Input.h"
#include "windows/calibration/TForm_RPM.h"
#include "windows/calibration/TForm_RPM_Scaler.h"
#include "windows/configuration/TabSheet_Configuration.h"
#include "tools/firmware/Firmware_Services.h"
#include "tools/monitoring/Jets_Bar.h"
#include "tools/monitoring/Lambda_Trend.h"
#include "link/Link.h"
#include "link/Link_Services.h"
#include "link/Link_State.h"
#include "link/List_Status.h"
#include "link/Port_Owner.h"
#include "link/Value_Codecs.h"
#include "windows/shell/Font_Apply.h"
#include "windows/shell/Hints.h"
#include "program/Hot_Keys.h"
#include "windows/link/TForm_Sim.h"
#include "program/Served_Windows.h"
#include "program/Ui_Windows.h"
#include "program/Wiring.h"
#include "tools/configuration/CFG_Editors.h"
#include "tools/configuration/CFG_Level.h"
#include "tools/configuration/Controls_Change_Batch.h"
#include "tools/configuration/CFG_Option_List.h"
#include "link/Identification.h"
#include "windows/link/Port_Setup_Dialog.h"
#include "tools/link/Port_Search.h"
#include "tools/shell/Link_Status_Look.h"
#include "tools/monitoring/Monitoring_Services.h"
#include "tools/monitoring/Sound_Events.h"
#include "tools/monitoring/Work_Mode_Display.h"
#include "windows/monitoring/TForm_ICO.h"
#include "windows/monitoring/TabSheet_Errors.h"
#include "windows/monitoring/TabSheet_General.h"
#include "windows/widgets/Picture_View.h"
#include "windows/monitoring/TabSheet_Oscilloscope.h"
#include "platform/File_System.h"
#include "platform/Win_Color.h"
#include "core/Color_Slots.h"
#include "core/Not_Built.h"
#include "core/OstrelMSG_Class.h"
#include "core/Shell_Events.h"
#include "core/Param_File.h"
#include "core/Settings_Class.h"
#include "core/Shell_Services.h"
#include "core/Shell_State.h"
#include "core/Text_Helpers.h"
#include "model/Calibration_Run_State.h"
#include "platform/Picture_Loader.h"
#include "windows/shell/Color_Scheme.h"
#include "windows/shell/TabSheet_About.h"
#include "windows/shell/TabSheet_Settings.h"
#include "core/Translate.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QLayout>
#include <QPointer>
#include <QTabWidget>
#include <QUrl>

#include <algorithm>

namespace shell {

namespace {

// Designed geometry and font size of a control, kept so that repeated rescaling never drifts.
constexpr const char* Designed_Rect = widgets::Designed_Rect_Property;
constexpr const char* Designed_Font = widgets::Designed_Font_Property;
constexpr const char* Shrunk_Font = "drovan_shrunk_font";

// Records the designed geometry and (own) font size of a control once. A control made after
// start-up is taken as designed at the scale then in force.
void Remember_Design(QWidget* w, int old_scale, bool own_font)
{
    if (w->property(Designed_Rect).isValid())
        return;
    QRect g = w->geometry();
    w->setProperty(Designed_Rect, QRect(g.x() * 10000 / old_scale, g.y() * 10000 / old_scale,
                                        g.width() * 10000 / old_scale, g.height() * 10000 / old_scale));
    // Controls without a font of their own inherit the panel's, which is scaled once. A size the
    // font routines set is kept: the font shown may already be shrunk to fit its box.
    if (own_font && w->property(Designed_Font).toDouble() > 0)
        return;
    double pt = own_font ? w->font().pointSizeF() * 10000.0 / old_scale : 0.0;
    w->setProperty(Designed_Font, pt);
}

// Qt's own parts of a control (a tab widget's bar and stack, an up-down's edit, a scroll area's
// viewport), the pages of a stack and the widgets of a layout take their geometry from their
// owner, which lays them out as its size and style need. Scaled from a rectangle taken once, they
// would come out of step with it: a page never shown holds Qt's default 640x480, and a tab bar's
// height follows the style.
bool Placed_By_Owner(const QWidget* w)
{
    if (w->objectName().startsWith(QLatin1String("qt_")))
        return true;
    const QWidget* parent = w->parentWidget();
    if (!parent)
        return false;
    if (qobject_cast<const QStackedWidget*>(parent))
        return true;
    return parent->layout() && parent->layout()->indexOf(const_cast<QWidget*>(w)) >= 0;
}

void Scale_Font(QWidget* w, int scale);

// Fits the font of a control that was out of sight when the panel was scaled once it comes into
// sight. Fitting a button asks the style for the button's parts, which makes the style keep rules
// for that button: for the controls of pages never shown, that was 2 MB held for nothing.
class Fit_On_Show : public QObject {
public:
    using QObject::QObject;

    void Watch(QWidget* w)
    {
        if (w->property(Fit_Pending).toBool())
            return;
        w->setProperty(Fit_Pending, true);
        w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            auto* w = static_cast<QWidget*>(watched);
            w->removeEventFilter(this);
            w->setProperty(Fit_Pending, false);
            // The scale in force now: the panel may have been scaled again since.
            const QVariant scale = w->window()->property(widgets::Panel_Scale_Property);
            Scale_Font(w, scale.toInt() > 0 ? scale.toInt() : 10000);
        }
        return false;
    }

private:
    static constexpr const char* Fit_Pending = "drovan_fit_pending";
};

Fit_On_Show& Fits_On_Show()
{
    static QPointer<Fit_On_Show> fits;
    if (!fits)
        fits = new Fit_On_Show(QCoreApplication::instance());
    return *fits;
}

// The control's font at its designed size and this scale, made smaller where its text does not
// fit its box; out of sight, the fitting waits until it shows.
void Scale_Font(QWidget* w, int scale)
{
    const bool fit = w->isVisible();
    if (!fit)
        Fits_On_Show().Watch(w);
    double pt = w->property(Designed_Font).toDouble();
    if (pt > 0) {
        QFont f = w->font();
        f.setPointSizeF(pt * scale / 10000.0);
        if (fit)
            widgets::Fit_Font_To_Box(w, f);
        w->setFont(f);
        return;
    }
    // A control with the panel's font whose text does not fit at this scale gets a smaller font of
    // its own, given back at the next scale.
    if (w->property(Shrunk_Font).toBool()) {
        w->setFont(QFont());
        w->setProperty(Shrunk_Font, false);
    }
    if (fit && !widgets::Text_Fits_Box(w, w->font())) {
        QFont f = w->font();
        widgets::Fit_Font_To_Box(w, f);
        w->setFont(f);
        w->setProperty(Shrunk_Font, true);
    }
}

void Scale_Widget(QWidget* w, int scale)
{
    QRect d = w->property(Designed_Rect).toRect();
    if (!Placed_By_Owner(w))
        w->setGeometry(d.x() * scale / 10000, d.y() * scale / 10000, d.width() * scale / 10000,
                       d.height() * scale / 10000);
    Scale_Font(w, scale);
}

std::string Page_Caption_Key(int index)
{
    static const char* const keys[] = {"TabSheet_General",         "TabSheet_Configuration", "TabSheet_Calibration",
                                       "TabSheet_Oscilloscope",    "TabSheet_AutoCalibration", "TabSheet_Errors",
                                       "TabSheet_Settings",        "TabSheet_About"};
    return keys[index];
}

TForm_OstrelGAS* Main_Window = nullptr;

// The start folder, the program's names and the folders and files taken below it.
void Name_Start_Files(State& s)
{
    s.Start_Folder = QDir::currentPath().toStdString();
    std::string exe = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString();
    s.Exe_Base_Name = Strip_Extension(exe);
    s.Application_Title = s.Exe_Base_Name + "  V" + Version_Text;
    s.Help_Folder = s.Start_Folder + "/Help";
    s.Language_Folder = s.Start_Folder + "/Language";
    s.Settings_File_Name = s.Exe_Base_Name + ".ini";
    s.Temperature_File_Name = s.Exe_Base_Name + ".dat";
    s.Config_PNG_Folder = s.Start_Folder + "/Config_PNG/";
    s.Skin_Folder = s.Start_Folder + "/Skins";
}

// A missing temperature table is told before the window is built: in an empty folder its warning
// is the first thing on the screen, and building the pages would keep it waiting. The warning
// needs only the names, the title and the settings file's language; the building runs without
// them, as it always has, and the start-up sets them all again in its own order.
void Check_Temperature_Table_Before_Building()
{
    State& s = state();
    Settings_Class& st = Settings();
    const Start_Names names = s;
    const std::string language = st.Language;
    const uint8_t english_menu = st.English_Menu;
    const int charset = translation_state().Language_Charset;
    const QString application_name = QCoreApplication::applicationName();
    Name_Start_Files(s);
    const Start_Language chosen = Read_Start_Language();
    st.Language = chosen.Language;
    st.English_Menu = chosen.English_Menu;
    // The text is shown in the language's code page, as the captions will be.
    translation_state().Language_Charset = chosen.Language_Charset;
    QCoreApplication::setApplicationName(QString::fromStdString(s.Application_Title));
    comm::Check_Temperature_Table_Ahead();
    QCoreApplication::setApplicationName(application_name);
    translation_state().Language_Charset = charset;
    st.Language = language;
    st.English_Menu = english_menu;
    static_cast<Start_Names&>(s) = names;
}

QString Caption_Or(const std::string& key, const char* fallback)
{
    QString t = Ui_Text(key);
    return t.isEmpty() ? QString::fromLatin1(fallback) : t;
}

} // namespace

TForm_OstrelGAS::TForm_OstrelGAS(QWidget* parent) : QWidget(parent)
{
    Main_Window = this;
    if (program::Window_Set* set = program::Windows())
        set->Main_Window_Made(this);
    widgets::Set_Main_Window_Widget(this);
    // The transmit gauge and the input button follow the Configuration page's states.
    connect(&tools::tools_events(), &tools::Tools_Events::Controls_Changed, this, [this] {
        if (program::Main_Window() == this)
            Show_Transmit_Gauge();
    });
    setObjectName("Form_OstrelGAS");
    Link_Engine = std::make_unique<comm::Link>();
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    Check_Temperature_Table_Before_Building();
    Build_Controls();
    if (program::Main_Window() == this)
        Hand_Picture_Places();
    // The main buttons below the pages feed the Configuration page's help line too.
    TabSheet_Configuration->Bind_Help_Line();
    Named_Controls = std::make_unique<Window_Controls>(this);
    resize(Designed_Client_Width, Designed_Client_Height);

    Timer_Resize.setInterval(10);
    connect(&Timer_Resize, &QTimer::timeout, this, [this] { Timer_ResizeTimer(); });
    Timer_Error.setInterval(2000);
    connect(&Timer_Error, &QTimer::timeout, this, [this] { Timer_ErrorTimer(); });
    connect(&Timer_Event, &QTimer::timeout, this, [this] { Timer_EventTimer(); });
    Timer_Sound_Access.setInterval(10000);
    Timer_Sound_Access.setSingleShot(true);
    connect(&Timer_Sound_Access, &QTimer::timeout, this, [this] { Timer_Sound_AccessTimer(); });
    // The sounds follow this window's timer, which has not started.
    monitoring::Hold_Sound_Access(false);

    FormCreate();
    Creating_ = false;
    Key_Preview = std::make_unique<Hot_Keys>(Hot_Key_Window{this, PageControl_OstrelGAS, Panel_New_Car, TabSheet_General,
                                                            TabSheet_Configuration, TabSheet_Calibration,
                                                            TabSheet_AutoCalibration});
    connect(Key_Preview.get(), &Hot_Keys::Page_Change_Repeated, this, [this] { PageControl_OstrelGASChange(); });
    connect(Key_Preview.get(), &Hot_Keys::Shutdown_Asked, this, [this] { FormDestroy(); });
}

TForm_OstrelGAS::~TForm_OstrelGAS()
{
    // A window taken down while shown closes itself on the way, and the focus leaving a typed box
    // would finish its edit on a window that is half gone: an unconfirmed text is dropped instead.
    for (QLineEdit* typed : findChildren<QLineEdit*>())
        typed->blockSignals(true);
    if (Main_Window == this)
        Main_Window = nullptr;
    // The pages go after this body: the wiring stops serving them first, and the logic has their
    // picture places no more.
    for (const QObject* page : {static_cast<QObject*>(TabSheet_Configuration), static_cast<QObject*>(TabSheet_Calibration),
                                static_cast<QObject*>(TabSheet_Oscilloscope), static_cast<QObject*>(TabSheet_AutoCalibration)})
        program::Served().Forget(page);
    TabSheet_Configuration->Take_Back_Level_Places();
    tools::Take_Back(calibration::chart_place(), TabSheet_Calibration->Image_CLB);
    if (program::Window_Set* set = program::Windows(); set && set->Main_Window() == this) {
        set->Main_Window_Made(nullptr);
        monitoring::picture_places().clear();
        shell::state().Main_Window_Enabled = true;
        comm::Short_Pulse().Take_Timer(nullptr);
        // Without the window the stored values stand.
        shell::settings_view() = {};
    }
    if (widgets::Main_Window_Widget() == this)
        widgets::Set_Main_Window_Widget(nullptr);
}

void TForm_OstrelGAS::Hand_Picture_Places()
{
    monitoring::Picture_Places& places = monitoring::picture_places();
    places.clear();
    if (TabSheet_General) {
        places[monitoring::Image_GEN_Lambda] = TabSheet_General->Image_GEN_Lambda;
        places[monitoring::Image_GEN_Jets] = TabSheet_General->Image_GEN_Jets;
    }
    if (TabSheet_Calibration)
        places[monitoring::Image_CLB_Lambda] = TabSheet_Calibration->Image_CLB_Lambda;
    if (TabSheet_AutoCalibration)
        places[monitoring::Image_ACB_Lambda] = TabSheet_AutoCalibration->Image_ACB_Lambda;
}

// The Errors page shows no controller clock while none is linked.
void TForm_OstrelGAS::Clear_Controller_Clock()
{
    TabSheet_Errors->Label_ERR_CPU_Freq_MHz->setText("0");
    TabSheet_Errors->Label_ERR_Quartz_Freq_Err->hide();
}

void TForm_OstrelGAS::Fill_Combo(const std::string& name, const std::vector<std::string>& items)
{
    for (QComboBox* box : findChildren<QComboBox*>(QString::fromStdString(name))) {
        QSignalBlocker block(box);
        const QString current = box->currentText();
        box->clear();
        for (const std::string& item : items)
            box->addItem(Decode_Text(item));
        box->setCurrentIndex(box->findText(current));
    }
}

void TForm_OstrelGAS::Clear_Status_Messages()
{
    if (Status_Messages)
        Status_Messages->Msg_Count = 0;
    Timer_ErrorTimer();
}

void TForm_OstrelGAS::Paint_Status(QLabel* label, int back_slot)
{
    widgets::Paint_Status_Colors(label, Scheme_Color(back_slot), Scheme_Color(back_slot + 1));
}

void TForm_OstrelGAS::Show_Port_Status(const std::string& text, int back_slot)
{
    if (!Label_PortStatus)
        return;
    Label_PortStatus->setText(Decode_Text(text));
    Paint_Status(Label_PortStatus, back_slot);
    // The protocol mark sits on the port's colour.
    if (Panel_ProtokolStatus)
        Paint_Status(Panel_ProtokolStatus, back_slot);
}

void TForm_OstrelGAS::Flash_Protokol_Status(int slot)
{
    // Under the skin's own colours the frame going out shows as the skin's panel.
    if (!Label_ProtokolStatus)
        return;
    const Settings_Class& st = Settings();
    const bool skin_colors = st.Skin_On && !st.Colors_ON;
    if (slot == Protokol_Transmit_Slot && skin_colors)
        Label_ProtokolStatus->Put_Out();
    else
        Label_ProtokolStatus->Light(platform::Win_Color(Scheme_Color(slot)));
}

void TForm_OstrelGAS::Show_Transmit_Gauge()
{
    if (!Gauge_Transmit)
        return;
    const configuration::Control_State& gauge = configuration::Ctl("Gauge_Transmit");
    Gauge_Transmit->setMaximum(std::max(gauge.Max, 1));
    Gauge_Transmit->setValue(std::clamp(gauge.Position, 0, Gauge_Transmit->maximum()));
    Gauge_Transmit->setVisible(gauge.Visible);
    if (Button_Input)
        Button_Input->setVisible(configuration::Ctl("Button_Input").Visible && !gauge.Visible);
}

void TForm_OstrelGAS::Show_Connect_Status(const std::string& text, int back_slot)
{
    if (!Label_ConnectStatus)
        return;
    Label_ConnectStatus->setText(Decode_Text(text));
    Paint_Status(Label_ConnectStatus, back_slot);
    Connect_Status_Slot_ = back_slot;
}

// The link quality comes with every reply, mostly in the colours its label has already: they are
// painted again only when they differ or when anything the painting reads changed on the label
// since (its palette, its own or the skin's sheet, its properties, a new polish).
class TForm_OstrelGAS::Status_Memo : public QObject {
public:
    explicit Status_Memo(QWidget* label) : QObject(label) { label->installEventFilter(this); }
    bool Holds(uint32_t back, uint32_t text) const { return Valid_ && Back_ == back && Text_ == text; }
    void Painted(uint32_t back, uint32_t text)
    {
        Back_ = back;
        Text_ = text;
        Valid_ = true;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::PaletteChange:
        case QEvent::ApplicationPaletteChange:
        case QEvent::StyleChange:
        case QEvent::Polish:
        case QEvent::DynamicPropertyChange:
            Valid_ = false;
            break;
        default:
            break;
        }
        return false;
    }

private:
    uint32_t Back_ = 0, Text_ = 0;
    bool Valid_ = false;
};

void TForm_OstrelGAS::Show_Link_Quality(int32_t quality, int back_slot)
{
    // While the loader window has the main window disabled, its own label shows the quality.
    if (!isEnabled())
        return;
    Panel_ConnectStatus_PerCent->setText(QString::number(quality) + "%");
    if (!Quality_Memo_)
        Quality_Memo_ = new Status_Memo(Panel_ConnectStatus_PerCent);
    const uint32_t back = Scheme_Color(back_slot), text = Scheme_Color(back_slot + 1);
    if (Quality_Memo_->Holds(back, text))
        return;
    widgets::Paint_Status_Colors(Panel_ConnectStatus_PerCent, back, text);
    Quality_Memo_->Painted(back, text);
}

void TForm_OstrelGAS::Link_Quality_Stopped()
{
    if (!isEnabled())
        return;
    Paint_Status(Panel_ConnectStatus_PerCent, Connect_Status_Slot_);
    if (Connect_Status_Slot_ == Not_Linked_Slot)
        Panel_ConnectStatus_PerCent->setText("0%");
}

void TForm_OstrelGAS::Link_Established()
{
    Timer_Sound_Access.start();
    monitoring::Hold_Sound_Access(true);
    // A run that lost its link ends: its stop program puts the map and the influences back.
    calibration::ACB_Link_Established();
    if (configuration::TForm_OG_Input* wizard = program::Set_Window(&program::Window_Set::OG_Input))
        wizard->Input_Link_Established();
    Panel_ProtokolStatus->show();
    Button_Select_ComPort->hide();
    // A controller locked by its password is not offered a firmware update.
    if (comm::view().PSW_Feature_Seen && comm::psw_state().PSW_Access_Granted)
        firmware::Check_Firmware_Update();
}

void TForm_OstrelGAS::Link_Lost()
{
    // The idle point was the controller's.
    calibration::CLB_Link_Lost();
    Timer_Sound_Access.stop();
    monitoring::Hold_Sound_Access(false);
    Watchdog_Report();
    Clear_Controller_Clock();
    // Auto-calibration and adjustment cannot go on without the controller.
    const bool adjustment = TabSheet_AutoCalibration->PageControl_ACB->currentIndex() == 1;
    TabSheet_AutoCalibration->Label_ACB_Prompt->setText(
        Decode_Text(Translate_Once(adjustment ? "ACB_Prompt_Test_Connect" : "ACB_Prompt_Connect")));
    calibration::ACB_Link_Lost();
    // A lost port ends the new-car wizard; the watchdog's own reconnect steps it back instead.
    if (configuration::TForm_OG_Input* wizard = program::Set_Window(&program::Window_Set::OG_Input);
        wizard && !comm::view().Watchdog_Restart_Flag)
        wizard->Input_Link_Lost();
    // The link has given the injector count back to any already; the controls follow the states
    // the link-loss steps above changed.
    configuration::Controls_Changed();
    Panel_ProtokolStatus->hide();
    Button_Select_ComPort->show();
    TabSheet_General->Stop_Averaging_View();
}

void TForm_OstrelGAS::Panel_PortStatusMouseDown(Qt::MouseButton button)
{
    if (button == Qt::RightButton)
        configuration::Show_MiniCFG(program::Windows() ? program::Windows()->MiniCFG.get() : nullptr, 25);
}

bool TForm_OstrelGAS::eventFilter(QObject* watched, QEvent* event)
{
    // A click on the start panel's label toggles its check box.
    if (watched == Label_IN_Panel && event->type() == QEvent::MouseButtonPress) {
        Label_IN_PanelClick();
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress && (watched == Label_PortStatus || watched == Panel_ConnectStatus_PerCent))
        Panel_PortStatusMouseDown(static_cast<QMouseEvent*>(event)->button());
    return QWidget::eventFilter(watched, event);
}

void TForm_OstrelGAS::Enable_Link_Controls(bool on)
{
    // The controls that need the controller; those of pages not built yet are skipped.
    for (const char* name : {"CheckBox_CLB_Idling", "Label_CLB_Idling", "Button_WorkMode", "Button_CFG_Receiv",
                             "Button_CFG_Transmitt", "Button_CLB_Receiv", "Button_CLB_Transmitt",
                             "Button_ACB_StartStop", "Button_ACB_Test_Transmitt", "Button_ACB_Test_Receiv",
                             "Button_ERR_Clear"})
        Enable_Control(name, on);
    TabSheet_General->Enable_Gas_Fors_Buttons(on);
    if (on) {
        // Linking switches the password controls again; the access that the password read just
        // decided stays (only a new feature set grants it).
        const bool access = comm::psw_state().PSW_Access_Granted;
        comm::Version_Gate_Password();
        comm::psw_state().PSW_Access_Granted = access;
    } else
        Enable_Control("Button_CFG_User_Password", false);
    configuration::Controls_Changed();
}

void TForm_OstrelGAS::Enable_Control(const char* name, bool on)
{
    // The Configuration page's controls follow their states; the other pages' own widgets.
    if (configuration::Has_Ctl(name))
        configuration::Ctl(name).Enabled = on;
    else if (QWidget* w = findChild<QWidget*>(QString::fromLatin1(name)))
        w->setEnabled(on);
}

void TForm_OstrelGAS::Watchdog_Report()
{
    configuration::Ctl("Gauge_Transmit").Visible = false;
    configuration::Ctl("Button_Input").Visible = true;
    configuration::Controls_Changed();
}

void TForm_OstrelGAS::Build_Controls()
{
    Panel_OstrelGAS = new QWidget(this);
    Panel_OstrelGAS->setObjectName("Panel_OstrelGAS");
    Panel_OstrelGAS->setGeometry(0, 0, 780, 520);

    PageControl_OstrelGAS = new QTabWidget(Panel_OstrelGAS);
    PageControl_OstrelGAS->setObjectName("PageControl_OstrelGAS");
    PageControl_OstrelGAS->setGeometry(2, 2, 781, 492);

    TabSheet_General = new monitoring::TabSheet_General;
    // The program's main window times the short-pulse warning with its General page's timer.
    if (program::Main_Window() == this)
        comm::Short_Pulse().Take_Timer(&TabSheet_General->Timer_Short_Pulse);
    TabSheet_Configuration = new configuration::TabSheet_Configuration;
    TabSheet_Calibration = new calibration::TabSheet_Calibration;
    TabSheet_Oscilloscope = new monitoring::TabSheet_Oscilloscope;
    program::Served_Windows& served = program::Served();
    served.Configuration = TabSheet_Configuration;
    served.Calibration = TabSheet_Calibration;
    served.Oscilloscope = TabSheet_Oscilloscope;
    monitoring::indicator_state().Replay_Page = TabSheet_Oscilloscope;
    TabSheet_AutoCalibration = new calibration::TabSheet_AutoCalibration;
    served.AutoCalibration = TabSheet_AutoCalibration;
    calibration::ADJ_Create_Page(TabSheet_AutoCalibration->PageControl_ACB->widget(1));
    // The run reads the sub-page shown from its own state.
    connect(TabSheet_AutoCalibration, &calibration::TabSheet_AutoCalibration::Sub_Page_Changed, this,
            [](int sub_page) { calibration::acb_view().Sub_Page = sub_page; });
    calibration::acb_view().Sub_Page = TabSheet_AutoCalibration->PageControl_ACB->currentIndex();
    TabSheet_Errors = new monitoring::TabSheet_Errors;
    TabSheet_Settings = new shell::TabSheet_Settings;
    TabSheet_About = new shell::TabSheet_About;
    const char* const fallback[] = {"General", "Configuration", "Calibration", "Oscilloscope",
                                    "AutoCalibration", "Errors", "Settings", "About"};
    QWidget* pages[] = {TabSheet_General,         TabSheet_Configuration, TabSheet_Calibration,
                        TabSheet_Oscilloscope,    TabSheet_AutoCalibration, TabSheet_Errors,
                        TabSheet_Settings,        TabSheet_About};
    // Every page change, the start page's too, before anything hears of it: the run reads whether
    // its page shows from its own state.
    connect(PageControl_OstrelGAS, &QTabWidget::currentChanged, this,
            [](int page) { calibration::acb_view().Page_Shown = page == AutoCalibration; });
    calibration::acb_view().Page_Shown = PageControl_OstrelGAS->currentIndex() == AutoCalibration;
    for (int i = 0; i < 8; ++i)
        PageControl_OstrelGAS->addTab(pages[i], Caption_Or(Page_Caption_Key(i), fallback[i]));
    // The page shown and the priority box as they change, before anything hears of them.
    connect(PageControl_OstrelGAS, &QTabWidget::currentChanged, this, [this] { Keep_Settings_View(); });
    connect(TabSheet_Settings, &shell::TabSheet_Settings::Priority_Box_Changed, this, [this] { Keep_Settings_View(); });
    // The place before a save, which a frame made known later can move without telling.
    connect(TabSheet_Settings, &shell::TabSheet_Settings::Settings_Save_Asked, this, [this] { Keep_Settings_View(); });
    Keep_Settings_View();
    // Page changes made by the user; the start page is selected without running this.
    connect(PageControl_OstrelGAS, &QTabWidget::currentChanged, this, [this] {
        if (!Creating_)
            PageControl_OstrelGASChange();
    });

    Build_Bottom_Panel();
    Build_New_Car_Panel();
}

// The bottom panel: port, protocol mark (or the port search button), controller, link quality,
// status messages, and the transmit gauge in the place of the input button.
void TForm_OstrelGAS::Build_Bottom_Panel()
{
    Label_PortStatus = new widgets::Path_Label(Panel_OstrelGAS);
    Label_PortStatus->setObjectName("Label_PortStatus");
    Label_PortStatus->setGeometry(4, 497, 80, 18);
    Label_PortStatus->setAutoFillBackground(true);
    Label_PortStatus->setAlignment(Qt::AlignCenter);
    Label_PortStatus->setFrameShape(QFrame::Panel);
    Label_PortStatus->setFrameShadow(QFrame::Sunken);

    Panel_ProtokolStatus = new QLabel(Panel_OstrelGAS);
    Panel_ProtokolStatus->setObjectName("Panel_ProtokolStatus");
    Panel_ProtokolStatus->setGeometry(86, 497, 18, 18);
    Panel_ProtokolStatus->setAutoFillBackground(true);
    Panel_ProtokolStatus->setFrameShape(QFrame::Panel);
    Panel_ProtokolStatus->setFrameShadow(QFrame::Sunken);
    Panel_ProtokolStatus->hide();
    // It flashes at every frame out and every reply: each flash repaints the lamp alone.
    Label_ProtokolStatus = new widgets::Lamp_Label(Panel_ProtokolStatus);
    Label_ProtokolStatus->setObjectName("Label_ProtokolStatus");
    Label_ProtokolStatus->setGeometry(4, 4, 10, 10);

    Button_Select_ComPort = new QPushButton(QStringLiteral("..."), Panel_OstrelGAS);
    Button_Select_ComPort->setObjectName("Button_Select_ComPort");
    Button_Select_ComPort->setGeometry(86, 497, 18, 18);
    // It starts the search over the machine's ports.
    connect(Button_Select_ComPort, &QPushButton::clicked, this, [] { comm::Search_Ports(); });

    Label_ConnectStatus = new QLabel(Panel_OstrelGAS);
    Label_ConnectStatus->setObjectName("Label_ConnectStatus");
    Label_ConnectStatus->setGeometry(106, 497, 148, 18);
    Label_ConnectStatus->setAutoFillBackground(true);
    Label_ConnectStatus->setAlignment(Qt::AlignCenter);
    Label_ConnectStatus->setFrameShape(QFrame::Panel);
    Label_ConnectStatus->setFrameShadow(QFrame::Sunken);
    // A press on the connection status opens the firmware loader, as the About page's button does.
    TabSheet_About->Watch_Connect_Status(Label_ConnectStatus);

    Panel_ConnectStatus_PerCent = new QLabel(Panel_OstrelGAS);
    Panel_ConnectStatus_PerCent->setObjectName("Panel_ConnectStatus_PerCent");
    Panel_ConnectStatus_PerCent->setGeometry(256, 497, 50, 18);
    Panel_ConnectStatus_PerCent->setAlignment(Qt::AlignCenter);
    Panel_ConnectStatus_PerCent->setFrameShape(QFrame::Panel);
    Panel_ConnectStatus_PerCent->setFrameShadow(QFrame::Sunken);
    Panel_ConnectStatus_PerCent->setAutoFillBackground(true);
    Label_PortStatus->installEventFilter(this);
    Panel_ConnectStatus_PerCent->installEventFilter(this);

    Panel_ErrorStatus = new QLabel(Panel_OstrelGAS);
    Panel_ErrorStatus->setObjectName("Panel_ErrorStatus");
    Panel_ErrorStatus->setGeometry(308, 497, 368, 18);
    Panel_ErrorStatus->setFrameShape(QFrame::Panel);
    Panel_ErrorStatus->setFrameShadow(QFrame::Sunken);
    Panel_ErrorStatus->setAutoFillBackground(true);
    Panel_ErrorStatus->hide();
    Label_ErrorStatus = new QLabel(Panel_ErrorStatus);
    Label_ErrorStatus->setObjectName("Label_ErrorStatus");
    Label_ErrorStatus->setGeometry(Panel_ErrorStatus->contentsRect());
    Label_ErrorStatus->setAlignment(Qt::AlignCenter);
    Label_ErrorStatus->setAutoFillBackground(true);

    Gauge_Transmit = new QProgressBar(Panel_OstrelGAS);
    Gauge_Transmit->setObjectName("Gauge_Transmit");
    Gauge_Transmit->setGeometry(678, 497, 98, 18);
    Gauge_Transmit->setRange(0, 32);
    Gauge_Transmit->setAlignment(Qt::AlignCenter);
    Gauge_Transmit->hide();

    Button_Input = new QPushButton(Caption_Or("Button_Input", "Step by step"), Panel_OstrelGAS);
    Button_Input->setObjectName("Button_Input");
    Button_Input->setGeometry(678, 497, 98, 18);
    connect(Button_Input, &QPushButton::clicked, this, [this] { Button_InputClick(); });
}

void TForm_OstrelGAS::Build_New_Car_Panel()
{
    // Over the whole client area while it shows; hidden until the start-up shows it.
    Panel_New_Car = new QWidget(this);
    Panel_New_Car->setObjectName("Panel_New_Car");
    Panel_New_Car->setAutoFillBackground(true);
    Panel_New_Car->hide();
    Image_New_Car = new QLabel(Panel_New_Car);
    Image_New_Car->setObjectName("Image_New_Car");
    Image_New_Car->setScaledContents(true);
    // The picture is put in when the panel shows (the language folder may bring a logo).
    Button_IN_New = new QPushButton(Caption_Or("Button_IN_New", "New car"), Panel_New_Car);
    Button_IN_New->setObjectName("Button_IN_New");
    connect(Button_IN_New, &QPushButton::clicked, this, [this] { Button_InputClick(); });
    Button_IN_No_New = new QPushButton(Caption_Or("Button_IN_No_New", "Continue"), Panel_New_Car);
    Button_IN_No_New->setObjectName("Button_IN_No_New");
    connect(Button_IN_No_New, &QPushButton::clicked, this, [this] { Button_IN_No_NewClick(); });
    CheckBox_Show_New_Car = new QCheckBox(Panel_New_Car);
    CheckBox_Show_New_Car->setObjectName("CheckBox_Show_New_Car");
    connect(CheckBox_Show_New_Car, &QCheckBox::clicked, this, [this] { CheckBox_Show_New_CarClick(); });
    Label_IN_Panel = new QLabel(Caption_Or("Label_IN_Panel", "No more show"), Panel_New_Car);
    Label_IN_Panel->setObjectName("Label_IN_Panel");
    Label_IN_Panel->installEventFilter(this);
}

QImage TForm_OstrelGAS::New_Car_Picture()
{
    const State& s = state();
    if (s.Exe_Base_Name != Project_Name) {
        std::string bytes;
        const std::string path = platform::Find_File_No_Case(s.Language_Folder, s.Exe_Base_Name + "_logo.jpg");
        if (platform::Read_File(path, bytes)) {
            QImage logo = platform::Decode_Jpeg(bytes);
            if (!logo.isNull())
                return logo;
        }
    }
    // The panel's own picture: the program's name on a calm blue.
    QImage own(800, 200, QImage::Format_RGB32);
    QPainter p(&own);
    QLinearGradient g(0, 0, 0, 200);
    g.setColorAt(0, QColor(0x1F, 0x4E, 0x8C));
    g.setColorAt(1, QColor(0xC8, 0xDC, 0xF0));
    p.fillRect(own.rect(), g);
    QFont f = p.font();
    f.setPointSize(28);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0xFF, 0xFF, 0xFF, 0x60));
    p.drawText(QRect(0, 4, 800, 60), Qt::AlignCenter, QStringLiteral("Drovan"));
    return own;
}

void TForm_OstrelGAS::Show_New_Car_Panel()
{
    const bool was_shown = isVisible();
    Panel_New_Car->show();
    Timer_Resize.stop();
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint);
    setWindowState(Qt::WindowNoState);
    resize(800, 200);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.x() + (area.width() - 800) / 2, area.y() + (area.height() - 200) / 2);
    }
    const int w = width();
    const int h = height();
    Panel_New_Car->setGeometry(0, 0, w, h);
    Panel_New_Car->raise();
    Image_New_Car->setGeometry(0, 0, w, h);
    for (QPushButton* b : {Button_IN_New, Button_IN_No_New}) {
        QFont f = b->font();
        f.setPointSize(20);
        b->setFont(f);
    }
    const int top = (h - 60) / 2;
    const int left = (w - 730) / 2;
    Button_IN_New->setGeometry(left, top, 350, 60);
    Button_IN_No_New->setGeometry(left + 380, top, 350, 60);
    CheckBox_Show_New_Car->setGeometry(5, h - 18, 16, 16);
    Label_IN_Panel->adjustSize();
    Label_IN_Panel->move(5 + 16 + 2, h - 18);
    {
        QSignalBlocker block(CheckBox_Show_New_Car);
        CheckBox_Show_New_Car->setChecked(Settings().Show_New_Car != 0);
    }
    Image_New_Car->setPixmap(QPixmap::fromImage(New_Car_Picture()));
    Panel_New_Car->show();
    // New window flags take the window off the screen until it is shown again.
    if (was_shown)
        show();
}

void TForm_OstrelGAS::Hide_New_Car_Panel()
{
    const bool was_shown = isVisible();
    // A maximised window stays so, at the size the window manager gives it: a resize would take
    // the maximised state away, and the fitter's setting with it.
    const bool maximised = windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    Panel_New_Car->hide();
    Image_New_Car->clear();
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    if (!maximised)
        resize(state().Initial_Form_Width, state().Initial_Form_Height);
    // New window flags take the window off the screen until it is shown again.
    if (was_shown)
        show();
}

void TForm_OstrelGAS::Button_InputClick()
{
    // The RPM window gives way to the wizard.
    configuration::Ctl("Button_CFG_RPM_set").Checked = false;
    configuration::Controls_Changed();
    calibration::state().Form_RPM_Open = 0;
    if (calibration::TForm_RPM* rpm = program::Set_Window(&program::Window_Set::RPM))
        rpm->close();
    Restore_Window_Placement();
    Select_Start_Page();
    Hide_New_Car_Panel();
    if (configuration::TForm_OG_Input* wizard = program::Set_Window(&program::Window_Set::OG_Input))
        wizard->Input_Open();
}

void TForm_OstrelGAS::Button_IN_No_NewClick()
{
    Restore_Window_Placement();
    Select_Start_Page();
    setEnabled(true);
    Hide_New_Car_Panel();
}

void TForm_OstrelGAS::CheckBox_Show_New_CarClick()
{
    Settings_Class& st = Settings();
    st.Show_New_Car = CheckBox_Show_New_Car->isChecked() ? 1 : 0;
    Param_Write_Key(Settings_File_Path(), "Show_New_Car", Bool_To_Str(st.Show_New_Car != 0),
                    Translate_Once("Show_New_Car_Rem"));
}

void TForm_OstrelGAS::Label_IN_PanelClick()
{
    CheckBox_Show_New_Car->setChecked(!CheckBox_Show_New_Car->isChecked());
    CheckBox_Show_New_CarClick();
}

void TForm_OstrelGAS::Status_Panel_Show(int slot, const std::string& text)
{
    Panel_ErrorStatus->show();
    Paint_Status(Label_ErrorStatus, slot);
    // With skin colours the skin's panel shows through.
    const Settings_Class& st = Settings();
    Label_ErrorStatus->setAutoFillBackground(!(st.Skin_On && !st.Colors_ON));
    Label_ErrorStatus->setText(Decode_Text(text));
}

void TForm_OstrelGAS::Status_Panel_Hide()
{
    QPalette p = Panel_ErrorStatus->palette();
    p.setColor(QPalette::Window, palette().color(QPalette::Button));
    Panel_ErrorStatus->setPalette(p);
    Label_ErrorStatus->clear();
    Panel_ErrorStatus->hide();
}

void TForm_OstrelGAS::Status_Timer_On()
{
    if (!Timer_Error.isActive())
        Timer_Error.start();
}

void TForm_OstrelGAS::Status_Timer_Off() { Timer_Error.stop(); }

void TForm_OstrelGAS::Show_Link_Down()
{
    // The language file is not loaded at this point of the start-up: look the text up on its own.
    const std::string text = Translate_Once("Panel_ConnectStatus_Not_Connect");
    Label_ConnectStatus->setText(text.empty() ? QStringLiteral("Not connected") : Decode_Text(text));
    Paint_Status(Label_ConnectStatus, Not_Linked_Slot);
    Connect_Status_Slot_ = Not_Linked_Slot;
    Panel_ConnectStatus_PerCent->setText("0%");
    Paint_Status(Panel_ConnectStatus_PerCent, Not_Linked_Slot);
    // The port stays closed until the start-up step opens it.
    Show_Port_Status(Settings().Port_Name, Port_Closed_Slot);
}

// The window's and the lambda button's sizes as the window is made.
void TForm_OstrelGAS::Remember_Start_Sizes()
{
    State& s = state();
    QSize outer = frameGeometry().size();
    s.Remembered_Form_Size[0] = outer.width();
    s.Remembered_Form_Size[1] = outer.height();
    s.Remembered_Client_Size[0] = width();
    s.Remembered_Client_Size[1] = height();
    s.Initial_Form_Width = outer.width();
    s.Initial_Form_Height = outer.height();
    if (auto* b = Named_Controls->Get<QWidget>("Button_CFG_Lambda"))
        s.Lambda_Button_Width = b->width();
}

void TForm_OstrelGAS::FormCreate()
{
    State& s = state();
    s.Form_Shown_Flag = 0;
    // Pages redraw often; Qt widgets are double-buffered already.

    Name_Start_Files(s);
    QCoreApplication::setApplicationName(QString::fromStdString(s.Application_Title));
    setWindowTitle(QString::fromStdString(s.Application_Title));
    Log_Step("Title");
    Remember_Start_Sizes();

    // Initial state the other subsystems rely on.
    comm::Set_Start_Up_State();
    s.UI_Ready_Flag = 0;
    s.Read_CFG_On_Activate = 0;
    firmware::state().Loader_Active_Flag = 0;
    comm::Set_Port_Owner(nullptr);
    firmware::state().Loader_Connected_Flag = 0;
    calibration::reset_state();
    configuration::Clear_Runtime_Marks();

    if (QWidget* img = TabSheet_General->Image_GEN_Lambda) {
        s.Lambda_Image_Size[0] = img->width();
        s.Lambda_Image_Size[1] = img->height();
    }

    // The status list comes first: loading the last car file may already add a status message.
    Status_Messages = std::make_unique<OstrelMSG_Class>();
    program::Wire_Status_List(*Status_Messages);
    Log_Step("Status_Messages");
    Log_Step("Create_Settings");
    Create_Settings();
    {
        // The whole configuration and its feature set are shown step by step; the pages show the
        // control states once, at the end.
        configuration::Controls_Change_Batch once;
        configuration::Init_Configuration();
    }
    // The defaults ran before the configuration existed: pressure thresholds still 0 (no settings
    // file, or one written so) take the gas kind's now. The lambda sound timer runs from here on.
    monitoring::Fill_Zero_Pressure_Thresholds();
    monitoring::Start_Timer_Sound_Lambda();
    calibration::CLB_Init_Map();
    monitoring::Init_Oscilloscope(TabSheet_Oscilloscope);
    calibration::ACB_Init_Page();
    // The last car file's injector factors and chart points were read by their pages: what they
    // refused is named with what the configuration refused.
    configuration::Report_Car_File_Read();
    monitoring::Draw_GEN_Lambda_Trend();
    if (configuration::state().Configuration.Liambda_Sensor)
        monitoring::Init_GEN_Lambda_Trend();
    for (uint16_t& sample : calibration::state().RPM_Per_Level)
        sample = 0;

    monitoring::Show_Work_Mode(comm::live_values());
    comm::Enable_Link_Controls(false);
    Show_Link_Down();
    Show_Transmit_Gauge();
    Restore_Window_Placement();
    Select_Start_Page();
    monitoring::Build_Inject_Panels();
    comm::Decode_Live_Data();

    Clear_Controller_Clock();

    if (!Settings().Show_New_Car) {
        Log_Step("Show_New_Car_Panel");
        Show_New_Car_Panel();
    }
    Status_Messages->Status_Flags = 0xC0;
    monitoring::Show_Level_Mode();
    Mark_Settings_Changes();
    Page_Setup();
}

void TForm_OstrelGAS::Restore_Window_Placement()
{
    const Settings_Class& st = Settings();
    if (st.Full_Screen) {
        setWindowState(Qt::WindowMaximized);
        return;
    }
    setWindowState(Qt::WindowNoState);
    widgets::Place_Window(this, {st.Position_Left, st.Position_Top});
    // The stored place is the frame's, as the close saves it. Before the first showing no frame is
    // known, and the place would be taken for the client area's: the window would come back a
    // title bar higher at every start. The showing tells the window system it is the frame's.
    Frame_Place_Pending_ = !isVisible();
}

void TForm_OstrelGAS::Select_Start_Page()
{
    TabSheet_AutoCalibration->PageControl_ACB->setCurrentIndex(0);
    calibration::ACB_Page_View();
    const Settings_Class& st = Settings();
    int page = st.Select_Page ? st.Page_Number : 0;
    // Qt cannot show no page at all: a stored number outside the pages shows General.
    if (page < 0 || page > 7)
        page = 0;
    PageControl_OstrelGAS->setCurrentIndex(page);
}

void TForm_OstrelGAS::Startup_After_Create()
{
    State& s = state();
    // Branding icon for a renamed program file.
    if (Upper_Ascii(s.Exe_Base_Name) != Project_Name) {
        std::string ico = platform::Find_File_No_Case(s.Start_Folder, s.Exe_Base_Name + ".ico");
        if (platform::File_Exists(ico)) {
            QIcon icon(QString::fromStdString(ico));
            QGuiApplication::setWindowIcon(icon);
            setWindowIcon(icon);
            Log_Step("Icon");
        }
    }
    // Link.
    if (Settings().Search_Port) {
        comm::Search_Ports();
    } else if (comm::Port_In_Registry()) {
        comm::Set_Port_Name(Settings().Port_Name);
        comm::Open_Port();
    } else {
        comm::Start_Connect_Program();
        comm::Send_Identify();
    }
    // Updater: only a program that is there and may run is started; the result is not examined.
    if (Settings().UpDate) {
        std::string updater = platform::Find_File_No_Case(s.Start_Folder, "Velnup.exe");
        QFileInfo fi(QString::fromStdString(updater));
        if (fi.isFile() && fi.isExecutable())
            QProcess::startDetached(fi.filePath(),
                                    {QString::fromStdString(s.Exe_Base_Name), QString::fromLatin1(Project_Name)},
                                    QString::fromStdString(s.Start_Folder));
    }
    if (Settings().Sound_ON)
        monitoring::Play_Welcome_Sound();
    // The colour window starts on the first slot.
    color_state().Selected_Color_Slot = 0;
    Apply_Color_Scheme();
    Log_Step("Startup_After_Create");
}

void TForm_OstrelGAS::FormShow()
{
    State& s = state();
    if (s.Form_Shown_Flag)
        return;
    s.Form_Shown_Flag = 1;
    comm::Show_Title_With_Owner();
    if (!Settings().Skin_On)
        Caption_Group_Boxes();
    Post_UI_Event(1, 500);
    // The rescale held back until now (a warning box at start would otherwise wait on it).
    FormCanResize();
}

void TForm_OstrelGAS::FormActivate()
{
    State& s = state();
    s.UI_Ready_Flag = 1;
    if (comm::view().Link_Up_Flag && s.Read_CFG_On_Activate) {
        s.Read_CFG_On_Activate = 0;
        comm::Request_Job(3);
    }
    if (configuration::TForm_MiniCFG* popup = program::Set_Window(&program::Window_Set::MiniCFG); popup && popup->Is_Open()) {
        auto* keep_closed = popup->findChild<QAbstractButton*>("CheckBox_MiniCFG");
        if (keep_closed && keep_closed->isChecked())
            popup->close();
    }
}

void TForm_OstrelGAS::FormCanResize()
{
    if (Panel_New_Car && !Panel_New_Car->isHidden())
        return;
    // Not shown yet: the first show starts the rescale.
    if (!state().Form_Shown_Flag)
        return;
    Timer_Resize.start();
}

int TForm_OstrelGAS::Panel_Scale_For(QSize client)
{
    const int32_t w = std::max(client.width(), 1);
    const int32_t h = std::max(client.height(), 1);
    // By the height: the designed client height holds the status bar's bottom edge.
    int32_t scale = h * 10000 / Designed_Client_Height;
    // By the width, when the panel so scaled would be as wide as the client or wider.
    const int32_t panel_width = std::max<int32_t>(Designed_Client_Width * scale / 10000, 1);
    if (w <= panel_width)
        scale = scale * (w * 10000 / panel_width) / 10000;
    return std::max<int32_t>(scale, 1);
}

void TForm_OstrelGAS::Scale_Panel(int scale)
{
    const int old_scale = Panel_Scale_;
    Panel_Scale_ = std::max(scale, 1);
    // The font routines set designed sizes and show them at this scale.
    setProperty(widgets::Panel_Scale_Property, Panel_Scale_);
    const QList<QWidget*> children = Panel_OstrelGAS->findChildren<QWidget*>();
    Remember_Design(Panel_OstrelGAS, old_scale, true);
    for (QWidget* w : children)
        Remember_Design(w, old_scale, w->testAttribute(Qt::WA_SetFont));
    Scale_Widget(Panel_OstrelGAS, Panel_Scale_);
    for (QWidget* w : children)
        Scale_Widget(w, Panel_Scale_);
    // A font does not grow quite in step with its box: the skin's group-box captions take the
    // width their text needs at the new size.
    for (QWidget* w : children)
        if (auto* caption = qobject_cast<QLabel*>(w); caption && caption->objectName().startsWith("Skin_Caption_Label_"))
            caption->resize(caption->sizeHint().width(), caption->height());
}

void TForm_OstrelGAS::Fit_Fonts_To_Captions()
{
    // Before the first show the first rescale fits them, with the captions then in force.
    if (!state().Form_Shown_Flag)
        return;
    // A font made smaller for one text stays too large or too small for another: each control the
    // rescaling knows starts again from its designed size.
    QList<QWidget*> controls = Panel_OstrelGAS->findChildren<QWidget*>();
    controls.prepend(Panel_OstrelGAS);
    for (QWidget* w : controls)
        if (w->property(Designed_Rect).isValid())
            Scale_Font(w, Panel_Scale_);
}

void TForm_OstrelGAS::Timer_ResizeTimer()
{
    State& s = state();
    QSize outer = frameGeometry().size();
    if (outer.width() == s.Remembered_Form_Size[0] && outer.height() == s.Remembered_Form_Size[1])
        return;
    Timer_Resize.stop();
    // A minimised window (the skin's switch minimises it, also during the first show while its
    // frame arrives) is neither of the fitter's choices: its size says nothing, and the setting and
    // the scale wait for it to come back, whose state change arms this timer again.
    if (windowState() & Qt::WindowMinimized)
        return;
    // Restored, the window takes its start size back; maximised, it has what the window manager
    // gave. Either way the panel's scale follows the client area it gets, so nothing of it lies
    // off the screen.
    const bool full = windowState() & Qt::WindowMaximized;
    const QSize start(s.Remembered_Client_Size[0], s.Remembered_Client_Size[1]);
    if (!full)
        resize(start);
    Scale_Panel(Panel_Scale_For(full ? size() : start));
    // The option list's rows take the places of the new size (maximised, they scale with the list),
    // the group shown stays.
    if (configuration::TabSheet_Configuration* cfg = TabSheet_Configuration) {
        const int shown = cfg->CFG_Option_Current();
        cfg->Layout_CFG_Options();
        if (shown > 0)
            cfg->Select_CFG_Option(shown);
    }
    // The Settings page's box shows the state; its click handler would only store the same value.
    Settings().Full_Screen = full ? 1 : 0;
    if (QAbstractButton* box = TabSheet_Settings->CheckBox_Full_Screen) {
        QSignalBlocker block(box);
        box->setChecked(full);
    }
    outer = frameGeometry().size();
    s.Remembered_Form_Size[0] = outer.width();
    s.Remembered_Form_Size[1] = outer.height();
    if (calibration::state().RPM_Map_Enabled)
        calibration::Depend_Layout();
    monitoring::Build_Inject_Panels();
}

void TForm_OstrelGAS::PageControl_OstrelGASChange()
{
    if (calibration::state().RPM_Map_Enabled)
        calibration::Depend_Show(false);
    if (!comm::view().Link_Up_Flag) {
        // Without a controller the page shows the simulator's values.
        if (comm::TForm_Sim* sim = program::Set_Window(&program::Window_Set::Sim))
            sim->TrackBar_Sim_T_VapChange();
        comm::Decode_Live_Data();
    }
    Page_Setup();
    if (Settings().Colors_ON)
        Apply_Color_Scheme();
}

void TForm_OstrelGAS::Page_Setup()
{
    Hint_Main_Window_English(this);
    int page = PageControl_OstrelGAS->currentIndex();
    state().Active_Page = page;
    monitoring::Lambda_Trends_Shown(page == General, page == Calibration, page == AutoCalibration);
    if (page == Configuration) {
        Set_Help_Cursor(this, crDefault);
        Set_Show_Hint_All(this, false);
        configuration::Select_CFG_Option(configuration::cfg_options().Current);
    } else {
        Set_Help_Cursor_CFG(this, Settings().Show_Hint ? crHelp : crDefault);
        Set_Show_Hint_All(this, Settings().Show_Hint != 0);
    }
    if (page == AutoCalibration) {
        if (TabSheet_AutoCalibration->PageControl_ACB->currentIndex() == 1) {
            calibration::ACB_Enable_Options(false);
            // Adjustment cannot run on eight gas injectors.
            bool eight = configuration::state().Configuration.Inject_Num == 8;
            calibration::ACB_Enable_Start(!eight);
            TabSheet_AutoCalibration->Label_ACB_Prompt->setText(
                Decode_Text(Translate_Once(eight ? "ACB_Prompt_Test_Start_8" : "ACB_Prompt_Test_Start")));
        } else {
            calibration::ACB_Enable_Start(true);
            calibration::ACB_Enable_Options(true);
        }
    }
}

void TForm_OstrelGAS::FormClose()
{
    if (configuration::TForm_MiniCFG* popup = program::Set_Window(&program::Window_Set::MiniCFG); popup && popup->Is_Open())
        popup->close();
}

void TForm_OstrelGAS::FormDestroy()
{
    State& s = state();
    Settings_Class& st = Settings();
    Log_Step("FormDestroy");
    comm::Stop_Link_Timers();
    Timer_Error.stop();
    calibration::Stop_ACB_View_Timer();
    if (comm::Port_Connected())
        comm::Close_Port();
    // The close's own after-close step sets the sending clock going, which would open the stored
    // port again: after F10 the link stays down until the program starts anew.
    comm::Stop_Link_Timers();

    const std::string file = Settings_File_Path();
    bool settings_saved = true;
    std::string saved_language = st.Language;
    if (st.English_Menu)
        st.Language = "English";
    if (st.Save_by_Closed) {
        s.Settings_File_Exists = 1;
        Param_Open(file);
        Q_EMIT shell_events().Settings_File_Known(true);
        Load_Language_File();
        Keep_Settings_View();
        Save_Settings();
        monitoring::Save_OSC_Settings();
        calibration::Save_ACB_Settings();
        calibration::Save_ADJ_Settings();
        Release_Language_File();
        settings_saved = Param_Save(file) && settings_saved;
    } else if (st.Select_Page) {
        settings_saved = Param_Write_Key(file, "Page_Number", std::to_string(PageControl_OstrelGAS->currentIndex()),
                                         Translate_Once("Page_Number_Rem")) && settings_saved;
    }
    st.Language = saved_language;
    settings_saved = Param_Write_Key(file, "Language", st.Language, Translate_Once("Language_Rem")) && settings_saved;
    st.Service_View = 0;
    st.TxRx_Error_Logging = 0;
    settings_saved = Param_Write_Key(file, "Secret_Key", "", "") && settings_saved;
    // A start folder that cannot be written loses the settings: said once, not per key.
    if (!settings_saved)
        Report_Settings_Not_Saved(Param_File().Last_Error);

    // The maker's new loader replaces the old one in one step, so a failure never loses both.
    std::string fresh = platform::Find_File_No_Case(s.Start_Folder, "Kasmore_tmp.exe");
    if (platform::File_Exists(fresh))
        platform::Replace_File(fresh, s.Start_Folder + "/Kasmore.exe");
}

void TForm_OstrelGAS::Timer_ErrorTimer() { Next_Status_Message(); }

void TForm_OstrelGAS::Timer_EventTimer() { Run_UI_Event(); }

void TForm_OstrelGAS::Timer_Sound_AccessTimer()
{
    Timer_Sound_Access.stop();
    monitoring::Hold_Sound_Access(false);
    // The event sounds held back while the link came up start now.
    monitoring::Sound_Access_Ends();
}

void TForm_OstrelGAS::showEvent(QShowEvent* event)
{
    // Sent before the window is mapped: the window manager then puts the frame at the place.
    if (Frame_Place_Pending_ && !event->spontaneous() && windowHandle() &&
        !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
        windowHandle()->setFramePosition(pos());
    Frame_Place_Pending_ = false;
    QWidget::showEvent(event);
    Keep_On_Screen();
    Keep_Settings_View();
    FormShow();
}

void TForm_OstrelGAS::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
    if (event->type() == QEvent::WindowStateChange) {
        FormCanResize();
        Keep_Settings_View();
    }
    if (event->type() == QEvent::EnabledChange && program::Main_Window() == this)
        shell::state().Main_Window_Enabled = isEnabled();
}

void TForm_OstrelGAS::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!Creating_)
        FormCanResize();
    Keep_On_Screen();
    Keep_Settings_View();
}

void TForm_OstrelGAS::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    Keep_Settings_View();
}

void TForm_OstrelGAS::Keep_Settings_View()
{
    if (program::Main_Window() != this || !TabSheet_Settings)
        return;
    Settings_View_State& view = settings_view();
    view.Priority = TabSheet_Settings->Priority_Text();
    view.Window_Place = Settings_View_State::Place{pos().y(), pos().x()};
    view.Page = PageControl_OstrelGAS->currentIndex();
}

// The window grows after its stored place was taken (start panel, rescaling): a normal window that
// has come to reach past the screen's edge slides back onto it.
void TForm_OstrelGAS::Keep_On_Screen()
{
    if (!isVisible() || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
        return;
    if (!widgets::Available_Area_For(frameGeometry(), this).contains(frameGeometry()))
        widgets::Place_Window(this, pos());
}

bool TForm_OstrelGAS::Refuses_Close(const QEvent* close)
{
    // The windows that hold the fitter disable this one: the loader while it owns the port, the
    // new-car wizard and the RPM search. The window system still offers this window's close box,
    // which must not end the program under an upload, a half-walked car or a search that has the
    // controller on trial settings; each of them has its own way out.
    if (!close->spontaneous())
        return false;
    if (firmware::state().Loader_Active_Flag || configuration::state().Input_Open_Flag)
        return true;
    // The RPM search keeps no open mark of its own: its window being shown is it.
    const calibration::TForm_RPM_Scaler* search = program::Set_Window(&program::Window_Set::RPM_Scaler);
    return search && search->isVisible();
}

void TForm_OstrelGAS::closeEvent(QCloseEvent* event)
{
    if (Refuses_Close(event)) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TForm_OstrelGAS::Protocol_Version_Checked(bool on)
{
    if (on && configuration::state().Input_Open_Flag)
        return;
    setEnabled(on);
}

void TForm_OstrelGAS::Hint_Transfer_Buttons_For_Model()
{
    Load_Language_File();
    Hint_Transfer_Buttons(this);
    Release_Language_File();
}

void TForm_OstrelGAS::Show_Page_Asked(int page)
{
    if (page >= PageControl_OstrelGAS->count())
        return;
    PageControl_OstrelGAS->setCurrentIndex(page);
    PageControl_OstrelGASChange();
}

void TForm_OstrelGAS::Start_AutoCalibration()
{
    PageControl_OstrelGAS->setCurrentIndex(AutoCalibration);
    TabSheet_AutoCalibration->PageControl_ACB->setCurrentIndex(0);
    PageControl_OstrelGASChange();
    if (!configuration::state().Configuration.MonoInject) {
        Load_Language_File();
        calibration::ACB_Set_Start_Button(true);
        calibration::ACB_Start_Stop_Apply();
        Release_Language_File();
    }
}

void TForm_OstrelGAS::Show_Calibration_Page() { PageControl_OstrelGAS->setCurrentIndex(Calibration); }

// The work mode, the script button, the input button, the sub-pages and the Configuration and
// Calibration pages come back; the step buttons up; its own pause and sampling editors, not the
// compare range; the script editor and the lambda options stay off.
void TForm_OstrelGAS::ADJ_Controls_Restored()
{
    // The Configuration page's controls follow their states; the other pages' own widgets.
    auto enable = [](const char* name, QWidget* c, bool on) {
        if (configuration::Has_Ctl(name))
            configuration::Ctl(name).Enabled = on;
        else if (c)
            c->setEnabled(on);
    };
    const monitoring::TabSheet_General* general = TabSheet_General;
    const calibration::TabSheet_AutoCalibration* acb = TabSheet_AutoCalibration;
    const std::pair<const char*, QWidget*> given_back[] = {
        {"Button_WorkMode", general ? general->Button_WorkMode : nullptr},
        {"Button_ACB_Script", acb ? acb->Button_ACB_Script : nullptr},
        {"Button_Input", Button_Input},
        {"PageControl_ACB", acb ? acb->PageControl_ACB : nullptr},
        {"TabSheet_Configuration", TabSheet_Configuration},
        {"TabSheet_Calibration", TabSheet_Calibration},
        {"UpDown_ACB_Pause", acb ? acb->UpDown_ACB_Pause : nullptr},
        {"UpDown_ACB_Stabil_Time", acb ? acb->UpDown_ACB_Stabil_Time : nullptr},
    };
    for (const auto& [name, c] : given_back)
        enable(name, c, true);
    PageControl_OstrelGAS->setTabEnabled(Configuration, true);
    PageControl_OstrelGAS->setTabEnabled(Calibration, true);
    if (acb)
        for (QPushButton* b : acb->Button_ACB_SCR_Step)
            if (b) {
                const QSignalBlocker quiet(b);
                b->setChecked(false);
            }
    const std::pair<const char*, QWidget*> kept_off[] = {
        {"UpDown_ACB_Compar_Range", acb ? acb->UpDown_ACB_Compar_Range : nullptr},
        {"GroupBox_Lambda_function", acb ? acb->GroupBox_Lambda_function : nullptr},
        {"RadioButton_ACB_Lambda", acb ? acb->RadioButton_ACB_Lambda : nullptr},
        {"Label_ACB_with_Lambda", acb ? acb->Label_ACB_with_Lambda : nullptr},
        {"RadioButton_ACB_not_Lambda", acb ? acb->RadioButton_ACB_not_Lambda : nullptr},
        {"Label_ACB_not_Lambda", acb ? acb->Label_ACB_not_Lambda : nullptr},
        {"Label_ACB_Lambda_Diagram", acb ? acb->Label_ACB_Lambda_Diagram : nullptr},
    };
    for (const auto& [name, c] : kept_off)
        enable(name, c, false);
    calibration::ACB_Script_Editor_Enable(false);
    configuration::Controls_Changed();
}

void TForm_OstrelGAS::Port_Search_No_Port()
{
    Show_Port_Status(Translate_Once("No_port"), 55);
    Button_Select_ComPort->show();
    Panel_ProtokolStatus->hide();
}

void TForm_OstrelGAS::Port_Setup_Asked()
{
    comm::Link* link = comm::Link::Active();
    if (!link)
        return;
    comm::Port_Setup_View view;
    view.Show_Edit_Port_Name = [](const std::string& name) {
        if (const TForm_OstrelGAS* w = program::Main_Window(); w && w->TabSheet_Settings)
            w->TabSheet_Settings->Edit_Port_Name->setText(QString::fromStdString(name));
    };
    view.Show_Port_Status_Text = [](const std::string& name) {
        if (TForm_OstrelGAS* w = program::Main_Window())
            w->Label_PortStatus->setText(Decode_Text(name));
    };
    comm::Setup_Port_Click(link->ComPort, comm::port_search(), view, program::Main_Window());
}

void TForm_OstrelGAS::Set_Password_Access(bool on)
{
    PageControl_OstrelGAS->setEnabled(on);
    Button_Input->setEnabled(on);
}

void TForm_OstrelGAS::Show_General_Page_After_Password()
{
    PageControl_OstrelGAS->setCurrentIndex(General);
    PageControl_OstrelGASChange();
}

} // namespace shell
