#pragma once
// A status label for device paths: a path longer than the label is cut in the middle, so that its
// start and the device's own name at its end both show, and the whole path is the tool-tip.

#include <QLabel>

namespace widgets {

class Path_Label : public QLabel {
    Q_OBJECT
public:
    explicit Path_Label(QWidget* parent = nullptr);
    // The text as painted: the whole text when it fits, else its middle replaced by an ellipsis.
    QString Shown_Text() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace widgets
