#pragma once
// A place on a page that shows a picture drawn elsewhere (the lambda trends, the jets bar): the
// drawing code makes a new picture, the view keeps it and repaints.
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace widgets {

class Picture_View : public QWidget {
public:
    explicit Picture_View(const char* name, QWidget* parent = nullptr);
    void Set_Picture(const QImage& picture);
    // A picture whose drawing says what changed: `changed` holds every pixel that may differ from
    // the picture whose cache key is `changed_since`. Only that part is painted again while the
    // view shows that very picture at its size; otherwise the pictures are compared.
    void Set_Picture(const QImage& picture, const QRect& changed, qint64 changed_since);
    const QImage& Picture() const { return Picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage Picture_;
};

// The widgets found by root and name: the drawings arrive at every reply. Kept in the windows
// layer's state.
struct Named_Widgets {
    // Root and name, looked up without copying the name.
    struct Root_Name_Less {
        using is_transparent = void;
        template <typename A, typename B>
        bool operator()(const A& a, const B& b) const
        {
            if (a.first != b.first)
                return std::less<const QWidget*>()(a.first, b.first);
            return std::string_view(a.second) < std::string_view(b.second);
        }
    };
    std::map<std::pair<const QWidget*, std::string>, QPointer<QWidget>, Root_Name_Less> Found;
};

// The picture onto the widget of that name under the root: a Picture_View takes it, a QLabel
// shows it as its pixmap; no such widget, nothing.
// A drawing that knows what changed since its picture before (the one whose cache key is
// `changed_since`) gives it, for a Picture_View to paint that part without comparing.
void Show_Named_Picture(QWidget* root, const std::string& name, const QImage& picture, const QRect& changed = QRect(),
                        qint64 changed_since = 0);

// The smallest rectangle holding every pixel that differs between two pictures of one size and
// format (whole rows for a format of other than 32 bits); empty when they are the same.
QRect Changed_Rect(const QImage& a, const QImage& b);

} // namespace widgets
