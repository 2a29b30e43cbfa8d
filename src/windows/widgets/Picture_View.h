#pragma once
// A place on a page that shows a picture drawn elsewhere (the lambda trends, the jets bar): the
// drawing code makes a new picture, the view keeps it and repaints.
#include <QImage>
#include <QWidget>

#include <string>

namespace widgets {

class Picture_View : public QWidget {
public:
    explicit Picture_View(const char* name, QWidget* parent = nullptr);
    void Set_Picture(const QImage& picture);
    const QImage& Picture() const { return Picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage Picture_;
};

// The picture onto the widget of that name under the root: a Picture_View takes it, a QLabel
// shows it as its pixmap; no such widget, nothing.
void Show_Named_Picture(QWidget* root, const std::string& name, const QImage& picture);
// The size of the widget of that name under the root; empty when there is none.
QSize Named_Widget_Size(QWidget* root, const std::string& name);

} // namespace widgets
