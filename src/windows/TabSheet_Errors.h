#pragma once
#include <QWidget>

namespace monitoring {

// Errors page of the main window.
class TabSheet_Errors : public QWidget {
    Q_OBJECT
public:
    explicit TabSheet_Errors(QWidget* parent = nullptr);
};

} // namespace monitoring
