/*
 * Builds the page of sensor errors and keeps its text in step with the link state. At a live reply
 * Check_Sensor_Errors compares two error bytes of the receive buffer with the pair kept from
 * before; on a change it keeps the new pair and calls Show_Current_Sensor_Errors. That function
 * turns the kept bytes into lines, raises their sound events and sends the joined text as a
 * signal, which the page's constructor has connected to its memo, so the two free functions need
 * no pointer to the page.
 */
#include "windows/monitoring/TabSheet_Errors.h"

#include "core/Settings_Class.h"
#include "core/Translate.h"
#include "link/Comm_Request.h"
#include "link/Link_State.h"
#include "tools/configuration/CFG_Editors.h"
#include "tools/monitoring/Live_Page_Displays.h"
#include "tools/monitoring/Live_Status_Block.h"
#include "tools/monitoring/Sensor_Errors.h"
#include "tools/monitoring/Sound_Events.h"
#include "windows/monitoring/Monitoring_Window_Events.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace monitoring {

namespace {

// The controller checks its gas injectors' link while the option's label is enabled.
bool GP_Link_Checked()
{
    // Has_Ctl comes first so that the state is asked only of a label that exists; without the
    // label the link counts as not checked.
    return configuration::Has_Ctl("Label_CFG_GP_Link") && configuration::Ctl_Enabled("Label_CFG_GP_Link");
}

} // namespace

TabSheet_Errors::TabSheet_Errors(QWidget* parent) : QWidget(parent)
{
    setObjectName("TabSheet_Errors");
    auto label = [this](const char* name, int x, int y, int w, int h) {
        auto* l = new QLabel(this);
        l->setObjectName(name);
        l->setGeometry(x, y, w, h);
        return l;
    };
    Label_ERR_Current = label("Label_ERR_Current", 8, 8, 300, 16);
    Memo_ERR_Current = new QPlainTextEdit(this);
    Memo_ERR_Current->setObjectName("Memo_ERR_Current");
    Memo_ERR_Current->setReadOnly(true);
    Memo_ERR_Current->setGeometry(8, 28, 580, 380);
    Button_ERR_Clear = new QPushButton(this);
    Button_ERR_Clear->setObjectName("Button_ERR_Clear");
    Button_ERR_Clear->setGeometry(600, 28, 100, 25);
    connect(Button_ERR_Clear, &QPushButton::clicked, this, [this] { Button_ERR_ClearClick(); });
    Label_ERR_CPU_Freq = label("Label_ERR_CPU_Freq", 8, 420, 108, 16);
    Label_ERR_CPU_Freq_MHz = label("Label_ERR_CPU_Freq_MHz", 120, 420, 24, 16);
    Label_ERR_CPU_Freq_MHz->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label_ERR_CPU_Freq_Dim = label("Label_ERR_CPU_Freq_Dim", 148, 420, 36, 16);
    Label_ERR_Quartz_Freq_Err = label("Label_ERR_Quartz_Freq_Err", 190, 420, 300, 16);
    connect(&monitoring_window_events(), &Monitoring_Window_Events::Sensor_Error_Lines, this,
            [this](const QString& lines) { Memo_ERR_Current->setPlainText(lines); });
}

TabSheet_Errors::~TabSheet_Errors()
{
}

void TabSheet_Errors::Button_ERR_ClearClick()
{
    const comm::State& l = comm::view();
    if (l.Link_Up_Flag)
        comm::Request_Job(comm::Comm_Request_Clear_Errors);
    comm::Set_Sensor_Errors_Refresh(true);
}

void Check_Sensor_Errors()
{
    const comm::State& l = comm::view();
    const uint8_t* b = l.Receive_Buf;
    // Bytes past the reply's data block read as 0.
    const size_t end = size_t(l.Live_Block_Length) + 2;
    // The two bounds do different work: end stops at the reply's data, sizeof keeps the index
    // inside the buffer if the length is larger. With a block length of 35, end is 37, so byte 36
    // is read and byte 37 gives 0.
    auto at = [&](size_t i) -> uint8_t { return i < end && i < sizeof l.Receive_Buf ? b[i] : 0; };
    Sensor_Error_Check c;
    c.Now = {at(36), at(37)};
    c.Shown = {l.Controller_Error_Bits[0], l.Controller_Error_Bits[1]};
    c.Refresh = l.Initial_Read_Flag || l.Sensor_Errors_Refresh;
    c.SL_Model = l.SL_Model_Flag != 0;
    c.GP_Link = GP_Link_Checked();
    if (Sensor_Errors_Changed(c)) {
        // Must come before the call below, which reads the kept bytes from the link state and not
        // from c.
        comm::Remember_Controller_Errors(c.Now[0], c.Now[1]);
        Show_Current_Sensor_Errors();
    }
    // The request is dropped after the check whether or not the lines were written, so one request
    // forces one rewrite. It has already been read into c.Refresh.
    comm::Set_Sensor_Errors_Refresh(false);
}

void Show_Current_Sensor_Errors()
{
    const comm::State& l = comm::view();
    const Sensor_Error_View v = Sensor_Error_Lines({l.Controller_Error_Bits[0], l.Controller_Error_Bits[1]},
                                                   l.SL_Model_Flag != 0, GP_Link_Checked(),
                                                   l.Corrector_Feature_Flag != 0);
    // Keeps the bytes as the view returned them, so the next check compares against these and not
    // against the pair passed in.
    comm::Remember_Controller_Errors(v.Stored[0], v.Stored[1]);
    const bool sound = shell::Settings().Sound_ON != 0;
    QStringList lines;
    for (const Sensor_Error_Line& line : v.Lines) {
        lines << shell::Decode_Text(Live_Text(line.Key));
        if (sound && line.Sound_Event)
            Sound_Event(line.Sound_Event);
    }
    // Both ends of the range are included. With the sounds off the latches stay as they are.
    if (v.All_Clear && sound)
        for (int n = Sensor_Sound_First; n <= Sensor_Sound_Last; ++n)
            Sound_Event_Table()[size_t(n)].Latch = 0;
    Q_EMIT monitoring_window_events().Sensor_Error_Lines(lines.join('\n'));
}

void TabSheet_Errors::Show_Clock_Texts(const Clock_Texts& t)
{
    if (QLabel* cpu = Label_ERR_CPU_Freq_MHz)
        if (cpu->text() != QLatin1String(t.CPU_MHz.c_str()))
            cpu->setText(QString::fromStdString(t.CPU_MHz));
    // isVisibleTo tells whether the label would show if the page did. Plain isVisible is false on
    // a tab in the background, so the comparison would go wrong there.
    if (QLabel* quartz = Label_ERR_Quartz_Freq_Err)
        if (quartz->isVisibleTo(this) != t.Quartz_Error)
            quartz->setVisible(t.Quartz_Error);
}
} // namespace monitoring
