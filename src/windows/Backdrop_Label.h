#pragma once
// A label whose value changes often while what lies under it does not: it keeps a picture of the
// controls under it (its parents' own painting, drawn once) and paints itself whole from it, so a
// new text repaints the label alone and not every parent down from the window.
#include <QLabel>
#include <QPixmap>

#include <vector>

namespace monitoring {

class Backdrop_Label : public QLabel {
public:
    explicit Backdrop_Label(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Forget_Backdrop();
    void Watch_Parents();
    void Sync_Opaque();
    QPixmap Take_Backdrop();

    QPixmap Backdrop_;
    std::vector<QWidget*> Parents_;
    bool Taking_ = false;
};

} // namespace monitoring
