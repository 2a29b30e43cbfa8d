/*
 * Turns the recommended gas time range of the configured injector type into a coloured bar with a
 * pointer at the live gas time. Setup_GEN_Jets_Bar must run first, and again when the injector
 * type changes, because it fixes the size, scale and zone limits that each drawing uses. After a
 * reply, Draw_GEN_Jets_Bar either hides the panel or emits the picture as an event. The bar's
 * state lives in the shared tools layer, and Draw keeps its last two pictures there for reuse.
 */
#include "tools/monitoring/Jets_Bar.h"
#include "tools/Tools_Layer_State.h"
#include "tools/monitoring/Reply_Turns.h"
#include "tools/Tools_Events.h"

#include "core/Color_Slots.h"
#include "link/Live_Data.h"
#include "model/Configuration_Class.h"
#include "model/Configuration_State.h"
#include "platform/Win_Color.h"
#include "tools/monitoring/Lambda_Trend.h"

#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>

namespace monitoring {

namespace {

constexpr int Color_Jet_Good = 26;
constexpr int Color_Jet_Medium = 27;
constexpr int Color_Jet_Bad = 28;
constexpr int Color_Jet_Indicator = 29;

int32_t Trunc_To_Int(double v)
{
    // NaN is the one value unequal to itself; it has to go before the cast, which is undefined for
    // it.
    if (!(v == v))
        return 0;
    // Half the int range at each end means that the difference of two results, such as b - a in a
    // zone, still fits an int.
    return static_cast<int32_t>(std::clamp(std::trunc(v), double(INT_MIN / 2), double(INT_MAX / 2)));
}

void Show_Panel(bool visible)
{
    Q_EMIT tools::tools_events().Jets_Panel_Shown(visible);
}

} // namespace

void Jets_Bar::Setup(int32_t lo, int32_t hi)
{
    // With lo 2000, hi 4000 and W 200, the middle is 3000 and the scale runs from 1400 to 4600 at
    // 0.0625 pixels per unit. That gives M1 = 18, M2 = 37, M4 = 162 and M3 = 181; M3 is the outer
    // limit on the right and M4 the inner one.
    const int32_t mid = (lo + hi) / 2;
    const int32_t d10 = mid * 10 / 100;
    const int32_t d20 = mid * 20 / 100;
    Lower_End = lo - d20;
    const int32_t span = (hi + d20) - Lower_End;
    // A range that spans nothing has no scale to draw it with.
    Has_Range = span > 0;
    Scale = Has_Range ? W / static_cast<double>(span) : 0.0;
    M1 = Trunc_To_Int((lo - d10 - Lower_End) * Scale);
    M2 = Trunc_To_Int((lo - Lower_End) * Scale);
    M3 = Trunc_To_Int((hi + d10 - Lower_End) * Scale);
    M4 = Trunc_To_Int((hi - Lower_End) * Scale);
}

QImage Jets_Bar::Draw(int32_t gas_time, uint32_t bad, uint32_t medium, uint32_t good, uint32_t indicator) const
{
    // The pointer's [from, to); none for no gas time.
    int pointer_from = 0, pointer_to = 0;
    if (gas_time > 0) {
        // A time beyond the scale pins the pointer to that edge, so it stays visible. In the
        // example above, 3000 gives x = 100 and a pointer from 97 up to 103.
        const int32_t x = Trunc_To_Int((gas_time - Lower_End) * Scale);
        if (x < 0)
            pointer_from = 1, pointer_to = 6;
        else if (x > W)
            pointer_from = W - 6, pointer_to = W;
        else
            pointer_from = x - 3, pointer_to = x + 3;
    }
    const Drawn now{W, H, M1, M2, M3, M4, pointer_from, pointer_to, bad, medium, good, indicator, {}};
    const auto same = [&](const Drawn& d) {
        return d.W == now.W && d.H == now.H && d.M1 == now.M1 && d.M2 == now.M2 && d.M3 == now.M3 && d.M4 == now.M4 &&
               d.Pointer_From == now.Pointer_From && d.Pointer_To == now.Pointer_To && d.Bad == now.Bad &&
               d.Medium == now.Medium && d.Good == now.Good && d.Indicator == now.Indicator;
    };
    if (!Last_.Picture.isNull() && same(Last_))
        return Last_.Picture;
    // The picture before the last one is ours alone again once the page took the last: drawn over.
    const QSize size(std::max(1, W), std::max(1, H));
    QImage picture = std::move(Spare_);
    if (picture.size() != size || !picture.isDetached())
        picture = QImage(size, QImage::Format_RGB32);
    // The worst colour covers everything first, so the outer ends need no zone of their own; the
    // pointer comes last to lie on top.
    picture.fill(platform::Win_Color(bad));
    QPainter p(&picture);
    // [a, b): x from a up to b - 1, the full height.
    auto zone = [&](int a, int b, uint32_t color) {
        if (b > a)
            p.fillRect(QRect(a, 0, b - a, H), platform::Win_Color(color));
    };
    zone(M1, M2, medium);
    zone(M4, M3, medium);
    zone(M2, M4, good);
    zone(pointer_from, pointer_to, indicator);
    // Painting has to end before the picture is shared with Last_ and the caller.
    p.end();
    // Must come before Last_ is overwritten, or the old picture would be lost instead of becoming
    // the next spare.
    Spare_ = std::move(Last_.Picture);
    Last_ = now;
    Last_.Picture = picture;
    return picture;
}

Jets_Bar& jets_bar() { return tools::tools_layer().Jets_Bar; }

void Setup_GEN_Jets_Bar()
{
    Jets_Bar& b = jets_bar();
    // W has to be set before Setup, which derives the scale from it. An empty size keeps the
    // previous one.
    if (const QSize s = Picture_Place_Size(Image_GEN_Jets); !s.isEmpty()) {
        b.W = s.width();
        b.H = s.height();
    }
    const auto& model = configuration::state();
    const uint8_t type = configuration::List_Index_Of(model.Configuration.Inject_Type, model.Inject_Type_List);
    // The free type and unknown names have no recommended range: the bar is not shown for them.
    int32_t lo = INT32_MIN;
    // INT32_MIN marks a limit that was not filled in; one such limit is enough to hide the bar.
    int32_t hi = INT32_MIN;
    configuration::Inject_Type_Time_Range(type, lo, hi);
    if (lo == INT32_MIN || hi == INT32_MIN) {
        b.Has_Range = false;
        return;
    }
    b.Setup(lo, hi);
}

void Draw_GEN_Jets_Bar()
{
    const Jets_Bar& b = jets_bar();
    const comm::Live_Values& v = comm::live_values();
    if (v.Live_RPM >= Jets_Bar_Max_RPM || !b.Has_Range) {
        Show_Panel(false);
        return;
    }
    const QImage picture = b.Draw(v.Live_Gas_Time, shell::Scheme_Color(Color_Jet_Bad), shell::Scheme_Color(Color_Jet_Medium),
                                  shell::Scheme_Color(Color_Jet_Good), shell::Scheme_Color(Color_Jet_Indicator));
    Show_Panel(true);
    Q_EMIT tools::tools_events().Monitor_Picture_Drawn(Image_GEN_Jets, picture);
}

void Jets_Bar_Take_Turn() { Take_Reply_Turn(Reply_Turn::Jets_Bar, Draw_GEN_Jets_Bar); }

} // namespace monitoring
