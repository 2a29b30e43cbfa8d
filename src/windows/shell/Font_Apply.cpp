#include "windows/shell/Font_Apply.h"

#include "core/Font_Settings.h"
#include "core/Settings_Class.h"
#include "core/Text_Helpers.h"
#include "core/Translate.h"
#include "platform/Win_Color.h"
#include "tools/calibration/ADJ_Factors.h"
#include "model/ADJ_Data.h"
#include "tools/configuration/CFG_Editors.h"
#include "windows/shell/Shell_Window_Events.h"
#include "windows/widgets/Font_Fit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QStyleOptionGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QFrame>
#include <QLabel>
#include <QHash>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace shell {

namespace {

// What the routines last set, before the 1-point floor: steps from a size below 1 point keep count.
constexpr const char* Points_Property = "drovan_font_points";
// The button face of the style in force.
using platform::cl::Button_Face;

// The status bar's panels are labels here.
const char* Widget_Name(const char* name)
{
    static const std::pair<const char*, const char*> aliases[] = {
        {"Panel_PortStatus", "Label_PortStatus"},
        {"Panel_ConnectStatus", "Label_ConnectStatus"},
    };
    for (const auto& [from, to] : aliases)
        if (std::string_view(name) == from)
            return to;
    return name;
}

// The main window's controls by name, found once per walk.
class Controls {
public:
    explicit Controls(QWidget* main)
    {
        if (!main)
            return;
        By_Name_.insert(main->objectName(), main);
        for (QWidget* w : main->findChildren<QWidget*>())
            if (!w->objectName().isEmpty() && !By_Name_.contains(w->objectName()))
                By_Name_.insert(w->objectName(), w);
    }
    QWidget* operator()(const char* name) const { return By_Name_.value(QLatin1String(Widget_Name(name)), nullptr); }

private:
    QHash<QString, QWidget*> By_Name_;
};

// The General page's injector rows; none without the page.
int Row_Count()
{
    int count = 0;
    Q_EMIT shell_window_events().General_Row_Count_Asked(count);
    return std::clamp(count, 0, 8);
}

// The injector adjustment's rows: the parts the font settings size.
QWidget* Adjustment_Row_Control(int row, Font_Row_Part part)
{
    QWidget* w = nullptr;
    Q_EMIT shell_window_events().Adjustment_Row_Control_Asked(row, part, w);
    return w;
}

// A row's part: the adjustment's, or the General page's two labels.
QWidget* Row_Control(int row, Font_Row_Part part)
{
    if (QWidget* w = Adjustment_Row_Control(row, part))
        return w;
    QWidget* w = nullptr;
    Q_EMIT shell_window_events().General_Row_Control_Asked(row, part, w);
    return w;
}

// The row parts whose size follows the graphic text size.
constexpr Font_Row_Part Row_Graph_Parts[] = {Font_Row_Part::ADJ_Number_1, Font_Row_Part::ADJ_Number_2,
                                             Font_Row_Part::ADJ_Petrol_Average, Font_Row_Part::ADJ_Gas_Average,
                                             Font_Row_Part::ADJ_Factor};

void Add_Points(QWidget* w, int64_t step)
{
    if (w)
        widgets::Set_Font_Points(w, static_cast<int>(std::clamp<int64_t>(widgets::Font_Points(w) + step, INT32_MIN, INT32_MAX)));
}

} // namespace

void Apply_Fonts(QWidget* main)
{
    const Controls find(main);
    const bool tools_bar = Settings().Tools_Bar != 0;
    for (const User_Font_Row& row : User_Font_Table()) {
        if ((row.When == Tools_Bar_When::Off && tools_bar) || (row.When == Tools_Bar_When::On && !tools_bar))
            continue;
        const bool name = row.Parts & Part_Name_Set;
        const bool size = row.Parts & Part_Size;
        const bool style = row.Parts & Part_Style;
        const bool color = row.Parts & Part_Color;
        if (!row.Name) {
            for (int r = 1, n = Row_Count(); r <= n; ++r)
                widgets::Apply_User_Font(Row_Control(r, Font_Row_Part::ADJ_Reset), name, name, size, style, color);
            continue;
        }
        widgets::Apply_User_Font(find(row.Name), name, name, size, style, color);
    }
}

void Reset_Graph_Fonts(QWidget* main)
{
    const Controls find(main);
    for (const Graph_Font_Row& row : Graph_Font_Table()) {
        QWidget* w = find(row.Name);
        if (!w)
            continue;
        widgets::Set_Font_Points(w, row.Points);
        widgets::Set_Text_Color(w, row.Color);
        if (row.Value_Label) {
            QPalette p = w->palette();
            p.setColor(QPalette::Window, platform::Win_Color(Button_Face));
            w->setPalette(p);
        }
    }
    // The frames round the values: a lowered inner and a raised outer bevel.
    for (const char* name : Graph_Frame_Names())
        if (auto* frame = qobject_cast<QFrame*>(find(name))) {
            frame->setFrameShape(QFrame::Box);
            frame->setFrameShadow(QFrame::Raised);
        }
    // The jets bar: its label along the top, the picture under it filling the rest.
    if (QWidget* jets = find("Panel_GEN_Jets")) {
        QWidget* label = find("Label_GEN_Jets");
        QWidget* image = find("Image_GEN_Jets");
        if (label && image) {
            label->setGeometry(1, 1, jets->width() - 2, 16);
            image->setGeometry(1, label->height() + 1, label->width(), jets->height() - label->height() - 2);
        }
    }
    if (configuration::Has_Ctl("UpDown_CFG_Inject_Range")) {
        configuration::Ctl("UpDown_CFG_Inject_Range").Max = 32;
        configuration::Controls_Changed();
    }
    const int rows = Row_Count();
    for (int r = 1; r <= rows; ++r) {
        for (Font_Row_Part part : {Font_Row_Part::ADJ_Number_1, Font_Row_Part::ADJ_Number_2})
            if (QWidget* w = Row_Control(r, part))
                widgets::Set_Font_Points(w, 14);
        for (Font_Row_Part part :
             {Font_Row_Part::ADJ_Petrol_Average, Font_Row_Part::ADJ_Gas_Average, Font_Row_Part::ADJ_Factor})
            if (QWidget* w = Row_Control(r, part))
                widgets::Set_Font_Points(w, Cylinder_Font_Size());
        if (QWidget* w = Row_Control(r, Font_Row_Part::ADJ_Reset))
            widgets::Set_Font_Points(w, 10);
        if (const auto points = GEN_Row_Label_Points(rows))
            for (Font_Row_Part part : {Font_Row_Part::GEN_Label_1, Font_Row_Part::GEN_Label_2})
                if (QWidget* w = Row_Control(r, part))
                    widgets::Set_Font_Points(w, *points);
    }
}

namespace {

// The graphic-size list and the rows' parts that follow it, each by the step; the General page's
// row labels too when asked.
void Shift_Graph_Sizes(QWidget* main, int64_t step, bool row_labels)
{
    const Controls find(main);
    for (const char* name : Graph_Size_List(Settings().Tools_Bar != 0))
        Add_Points(find(name), step);
    for (int r = 1, n = Row_Count(); r <= n; ++r) {
        for (Font_Row_Part part : Row_Graph_Parts)
            Add_Points(Row_Control(r, part), step);
        if (row_labels)
            for (Font_Row_Part part : {Font_Row_Part::GEN_Label_1, Font_Row_Part::GEN_Label_2})
                Add_Points(Row_Control(r, part), step);
    }
}

} // namespace

void Apply_Graph_Text_Size(QWidget* main) { Shift_Graph_Sizes(main, Settings().Graph_Text_Size, false); }

void Step_Graph_Text_Size(QWidget* main, bool up)
{
    const int step = up ? 1 : -1;
    int32_t& size = Settings().Graph_Text_Size;
    // Unbounded, short of wrapping round.
    if ((up && size == INT32_MAX) || (!up && size == INT32_MIN))
        return;
    size += step;
    Shift_Graph_Sizes(main, step, true);
}

void Tools_Bar_Off_Fonts(QWidget* main)
{
    const Controls find(main);
    for (const Fixed_Font_Row& row : Tools_Bar_Off_Table())
        widgets::Set_Font_Size_Style_Color(find(row.Name), row.Points, fsBold, row.Color);
}

} // namespace shell
