#pragma once
// The calibration chart's place on the page (Image_CLB): it shows the chart drawn off-screen,
// stretched with the page, and hands the mouse to the point editing through its hooks.
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace calibration {

class CLB_Chart;

// The point editing's entry points, bound by the program; positions are the widget's own. An
// unbound hook does nothing.
struct Chart_Edit_Hooks {
    std::function<void(CLB_Chart&, Qt::MouseButton, int x, int y)> Mouse_Down;
    std::function<void(CLB_Chart&, int x, int y)> Mouse_Move;
    std::function<void(CLB_Chart&, Qt::MouseButton, int x, int y)> Mouse_Up;
    std::function<void(CLB_Chart&)> Knick_Timer;
};
template <typename Visit>
void for_each_hook(const Chart_Edit_Hooks& h, Visit&& visit)
{
    visit("Mouse_Down", bool(h.Mouse_Down));
    visit("Mouse_Move", bool(h.Mouse_Move));
    visit("Mouse_Up", bool(h.Mouse_Up));
    visit("Knick_Timer", bool(h.Knick_Timer));
}
static_assert(sizeof(Chart_Edit_Hooks) == 4 * sizeof(std::function<void()>), "for_each_hook names every Chart_Edit_Hooks field");
Chart_Edit_Hooks& chart_edit_hooks();

class CLB_Chart : public QWidget {
    Q_OBJECT
public:
    explicit CLB_Chart(QWidget* parent = nullptr);
    static CLB_Chart* Instance();

    // The composed chart, shown at the next paint.
    void Set_Picture(const QImage& picture);
    const QImage& Picture() const { return Picture_; }
    // The chart's pixel under a point of the widget (the picture is stretched with the page);
    // transparent outside the picture.
    QColor Pixel_At(int x, int y) const;

    // One shot of 200 ms that tells a click from a hold.
    QTimer Timer_KnikPoint;

    // The mouse on the chart, as the events deliver it; tests may call them.
    virtual void Image_CLBMouseDown(Qt::MouseButton button, int x, int y);
    virtual void Image_CLBMouseMove(int x, int y);
    virtual void Image_CLBMouseUp(Qt::MouseButton button, int x, int y);
    virtual void Timer_KnikPointTimer();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage Picture_;
};

} // namespace calibration
