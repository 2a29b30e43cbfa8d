#pragma once
#include <QDialog>

namespace calibration {

// RPM settings.
class TForm_RPM : public QDialog {
    Q_OBJECT
public:
    explicit TForm_RPM(QWidget* parent = nullptr);

    // The window closes however it is closed: the page's RPM button is released and the open
    // flag cleared.
    void FormClose();

protected:
    void hideEvent(QHideEvent* event) override;
};

} // namespace calibration
