#pragma once
// A label whose value changes often while what lies under it does not: it keeps a picture of the
// controls under it (its parents' own painting, drawn once) and paints itself whole from it, so a
// new text repaints the label alone and not every parent down from the window.
#include <QLabel>
#include <QPixmap>
#include <QPointer>

#include <vector>

namespace monitoring {

class Backdrop_Watch;

class Backdrop_Label : public QLabel {
public:
    explicit Backdrop_Label(QWidget* parent = nullptr);
    ~Backdrop_Label() override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class Backdrop_Watch;
    void Forget_Backdrop();
    void Watch_Parents();
    void Sync_Opaque();
    QPixmap Take_Backdrop();

    struct Parent {
        QWidget* Widget;
        // Null once the widget, being destroyed, has deleted its watch before this label.
        QPointer<Backdrop_Watch> Watch;
    };
    QPixmap Backdrop_;
    // From the label's parent up to its window.
    std::vector<Parent> Parents_;
    bool Taking_ = false;
};

} // namespace monitoring
