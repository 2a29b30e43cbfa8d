/*
 * Joins the calibration chart's mouse handling to the point editing and shows the editing's
 * results on the page. The chart's press, move and release come in here, are turned from widget
 * pixels into petrol and gas values, and go on to the editing functions. Results return through
 * Page_Edit_View, which the editing reaches by the shared pointer clb_edit_view(). That pointer
 * owns nothing: Show_Chart_Edit_On sets it to a page's view, and Chart_Edit_Page_Gone must put the
 * pageless view back before that view is destroyed.
 */
#include "windows/calibration/CLB_Chart_Edit.h"

#include "core/Color_Slots.h"
#include "core/Settings_Class.h"
#include "platform/Win_Color.h"
#include "tools/calibration/CLB_Draw.h"
#include "tools/calibration/CLB_Factor_View.h"
#include "tools/calibration/CLB_Point_Edit.h"
#include "windows/calibration/CLB_Chart.h"
#include "windows/calibration/TabSheet_Calibration.h"

#include <QCheckBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QToolTip>

#include <cstring>

namespace calibration {

namespace {

// A slot's place in the list is the number Scheme_Color takes, so a key found third asks for
// colour 2. An unknown key gives white.
QColor Slot_Color(const char* key)
{
    const auto slots = shell::Color_Slots();
    for (size_t i = 0; i < slots.size(); ++i)
        if (std::strcmp(slots[i].Key, key) == 0)
            return platform::Win_Color(shell::Scheme_Color(int(i)));
    return Qt::white;
}

void Set_Base(QLineEdit* edit, const QColor& color)
{
    if (!edit)
        return;
    // Works on a copy of the edit's own palette, so its other colours stay as they were.
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, color);
    edit->setPalette(p);
}

void Set_Text_Color(QLabel* label, const QColor& color)
{
    if (!label)
        return;
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
}

Qt::CursorShape Shape(CLB_Cursor c)
{
    switch (c) {
    case CLB_Cursor::Size_Vertical: return Qt::SizeVerCursor;
    case CLB_Cursor::Size_All: return Qt::SizeAllCursor;
    case CLB_Cursor::Split_Vertical: return Qt::SplitVCursor;
    case CLB_Cursor::Split_Horizontal: return Qt::SplitHCursor;
    case CLB_Cursor::Default: break;
    }
    // Reached for Default and for a value outside the enumeration. The switch has no default
    // label, so a compiler can warn when a new cursor is not handled.
    return Qt::ArrowCursor;
}

// The Calibration page as the editing sees it (none: the editing shows nowhere); every control may
// be missing while the page is built or taken down.
class Page_Edit_View final : public CLB_Edit_View {
public:
    // The view only borrows the page; a null page is allowed and turns the calls below into
    // no-ops.
    explicit Page_Edit_View(TabSheet_Calibration* page) : page_(page) {}
    TabSheet_Calibration* Page() const { return page_; }
    bool On_Page() const override { return Page() && Page()->Is_Current_Page(); }
    void Set_Cursor(CLB_Cursor cursor) override
    {
        if (Page() && Page()->Image_CLB)
            Page()->Image_CLB->setCursor(Shape(cursor));
    }
    void Show_Hint(const std::string& text) override
    {
        if (!Page() || !Page()->Image_CLB)
            return;
        CLB_Chart* chart = Page()->Image_CLB;
        // The tool tip alone would appear only at the next hover. Below, showText brings it up at
        // the pointer at once, and an empty text removes one still on screen.
        chart->setToolTip(QString::fromStdString(text));
        if (text.empty())
            QToolTip::hideText();
        else if (chart->isVisible())
            QToolTip::showText(QCursor::pos(), chart->toolTip(), chart);
    }
    void Show_Position(const std::string& x, const std::string& y, bool to_point_edits) override
    {
        TabSheet_Calibration* p = Page();
        if (!p)
            return;
        p->Edit_x_pos->setText(QString::fromStdString(x));
        p->Edit_y_pos->setText(QString::fromStdString(y));
        if (to_point_edits) {
            p->Edit_CLB_Petrol->setText(p->Edit_x_pos->text());
            p->Edit_CLB_Gas->setText(p->Edit_y_pos->text());
        }
    }
    void Show_Point(int index, const std::string& petrol, const std::string& gas) override
    {
        TabSheet_Calibration* p = Page();
        if (!p)
            return;
        p->Label_CLB_Point_Num->setText(QString::number(index));
        Set_Text_Color(p->Label_CLB_Point_Num, Slot_Color("Color_CLB_Diagram_Mark"));
        Set_Base(p->Edit_CLB_Gas, Slot_Color("Color_Gas_Background"));
        Set_Base(p->Edit_CLB_Petrol, Slot_Color("Color_Pet_Background"));
        p->Edit_CLB_Gas->setText(QString::fromStdString(gas));
        p->Edit_CLB_Petrol->setText(QString::fromStdString(petrol));
    }
    // Uses the same controls as Show_Point, but the gas edit holds the factor here. Fixed colours
    // replace the scheme's, so the two kinds of point look different.
    void Show_Factor_Point(int index, const std::string& petrol, const std::string& factor) override
    {
        TabSheet_Calibration* p = Page();
        if (!p)
            return;
        p->Label_CLB_Point_Num->setText(QString::number(index));
        Set_Text_Color(p->Label_CLB_Point_Num, Qt::blue);
        Set_Base(p->Edit_CLB_Gas, QColor(0, 255, 0));
        Set_Base(p->Edit_CLB_Petrol, QColor(255, 255, 0));
        p->Edit_CLB_Gas->setText(QString::fromStdString(factor));
        p->Edit_CLB_Petrol->setText(QString::fromStdString(petrol));
    }
    // Resets the colours only; the last point's number and values stay in place.
    void Show_No_Point() override
    {
        TabSheet_Calibration* p = Page();
        if (!p)
            return;
        Set_Text_Color(p->Label_CLB_Point_Num, platform::Win_Color(shell::Scheme_Text_Color()));
        const QColor plain = platform::Win_Color(shell::Default_Edit_Color());
        Set_Base(p->Edit_CLB_Gas, plain);
        Set_Base(p->Edit_CLB_Petrol, plain);
    }
    void Focus_Position() override
    {
        if (Page())
            Page()->Edit_x_pos->setFocus();
    }
    void Focus_Page() override
    {
        if (Page())
            Page()->setFocus();
    }

private:
    TabSheet_Calibration* page_;
};

Page_Edit_View& No_Page_View()
{
    // Static, so the pointer left in clb_edit_view() stays valid when no page exists.
    static Page_Edit_View none(nullptr);
    return none;
}

} // namespace

// A null pointer or a view of another kind is replaced by the pageless one; a Page_Edit_View
// already in place is kept, so repeated calls change nothing.
void Connect_Chart_Edit()
{
    // A page already made keeps the editing.
    if (!dynamic_cast<Page_Edit_View*>(clb_edit_view()))
        clb_edit_view() = &No_Page_View();
}

// The caller owns the view and must keep it as long as clb_edit_view() points to it. A second
// page's view takes over from the first.
std::unique_ptr<CLB_Edit_View> Show_Chart_Edit_On(TabSheet_Calibration& page)
{
    auto view = std::make_unique<Page_Edit_View>(&page);
    clb_edit_view() = view.get();
    return view;
}

void Chart_Edit_Page_Gone(const CLB_Edit_View* view)
{
    // If page B was shown before page A went, the pointer is already B's and A's farewell must not
    // clear it.
    if (view && clb_edit_view() == view)
        clb_edit_view() = &No_Page_View();
}

void CLB_Chart_Mouse_Down(CLB_Chart& chart, Qt::MouseButton button, int, int)
{
    const CLB_Button b = button == Qt::LeftButton    ? CLB_Button::Left
                         : button == Qt::RightButton ? CLB_Button::Right
                                                     : CLB_Button::Other;
    // The timer runs only for a press the editing accepts. While it is active, the move and
    // release handlers report the press as still short.
    if (CLB_Mouse_Press(b))
        chart.Timer_KnikPoint.start();
}

void CLB_Chart_Mouse_Move(CLB_Chart& chart, int x, int y)
{
    if (CLB_Mouse_Moves_Edit(chart.Timer_KnikPoint.isActive()))
        CLB_Mouse_Move(chart, x, y);
    // Runs whether or not the move edits, and takes raw widget pixels because Pixel_At does its
    // own scaling.
    CLB_Probe_Pixel(chart, x, y);
}

void CLB_Chart_Mouse_Up(CLB_Chart& chart, Qt::MouseButton, int x, int y)
{
    // The order matters: the move to the release position runs between begin and end, so the
    // editing sees it as part of the release.
    CLB_Mouse_Release_Begin(chart.Timer_KnikPoint.isActive());
    CLB_Mouse_Move(chart, x, y);
    CLB_Mouse_Release_End();
}

void CLB_Mouse_Move(const CLB_Chart& chart, int x, int y)
{
    // The chart keeps its design size and the page stretches it: widget pixels to image pixels as
    // integer thousandths of the stretch (no stretch: the position as it is).
    const Chart_State& cs = chart_state();
    // For an image 600 wide shown at 900 the factor is 600 * 1000 / 900 = 666, so x = 450 becomes
    // 299; both divisions drop the fraction. The 64-bit products cannot overflow, and the width
    // check avoids dividing by zero.
    if (chart.width() > 0 && cs.CLB_Image_Width > 0)
        x = int(int64_t(x) * (int64_t(cs.CLB_Image_Width) * 1000 / chart.width()) / 1000);
    if (chart.height() > 0 && cs.CLB_Image_Height > 0)
        y = int(int64_t(y) * (int64_t(cs.CLB_Image_Height) * 1000 / chart.height()) / 1000);
    // The plot starts inside the image, so its left and top margins come off before the
    // conversion.
    const int32_t petrol = CLB_X_To_Petrol(x - CLB_Plot_Left);
    const int32_t gas = CLB_Y_To_Gas(y - CLB_Plot_Top);
    // The setting decides which diagram the pointer works on: the factor view takes the move, and
    // the points stay untouched.
    if (shell::Settings().CLB_Diagram) {
        CLB_Factor_Mouse_Move(petrol, gas);
        return;
    }
    CLB_Move_Point(petrol, gas);
}

void CLB_Probe_Pixel(const CLB_Chart& chart, int x, int y)
{
    // A null pointer or a view of another kind fails the cast, and the pageless view gives a null
    // page; nothing is coloured in these cases.
    const auto* view = dynamic_cast<const Page_Edit_View*>(clb_edit_view());
    TabSheet_Calibration* p = view ? view->Page() : nullptr;
    if (!p)
        return;
    const QColor c = chart.Pixel_At(x, y);
    // Only the opaque colours (255, 0, 128) and (255, 0, 0) match. The comparison is exact, so a
    // blended edge pixel such as (255, 10, 0) leaves both edits white.
    const bool on_map = c.alpha() == 255 && c.red() == 255 && c.green() == 0 && (c.blue() == 128 || c.blue() == 0);
    Set_Base(p->Edit_y_pos, on_map ? QColor(0, 255, 0) : QColor(Qt::white));
    Set_Base(p->Edit_x_pos, on_map ? QColor(255, 255, 0) : QColor(Qt::white));
}

} // namespace calibration
