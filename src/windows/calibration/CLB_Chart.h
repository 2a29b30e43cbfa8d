#pragma once
// The calibration chart's place on the page (Image_CLB): it shows the chart drawn off-screen,
// stretched with the page, and hands the mouse to the point editing (CLB_Chart_Edit).
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

namespace calibration {

class CLB_Chart : public QWidget {
    Q_OBJECT
    // What the chart's drawing reads of its place (Chart_Drawn_Size_Property).
    Q_PROPERTY(QSize drawn_size READ Designed_Size)
public:
    explicit CLB_Chart(QWidget* parent = nullptr);

    // The composed chart, shown at the next paint.
    void Set_Picture(const QImage& picture);
    // The size the chart is drawn at: the one it was designed with.
    QSize Designed_Size() const;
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
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The picture as the whole place shows it (filled, then the picture stretched over it), and
    // for each of its columns and rows the picture's column and row the stretch takes. A new
    // picture that differs from the last in a few pixels (the live point) changes only the places'
    // pixels taken from them, and only those are painted again.
    bool Refresh_Shown(const QRect& changed, QRect& shown);
    void Make_Shown();
    QImage Picture_;
    QImage Shown_;
    std::vector<int> Source_X_;
    std::vector<int> Source_Y_;
    QSize Source_Of_;  // the picture size the two lists were taken for
};

} // namespace calibration
