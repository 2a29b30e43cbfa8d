#pragma once
#include <QWidget>

namespace monitoring {

// Oscilloscope page of the main window.
class TabSheet_Oscilloscope : public QWidget {
    Q_OBJECT
public:
    explicit TabSheet_Oscilloscope(QWidget* parent = nullptr);
};

} // namespace monitoring
