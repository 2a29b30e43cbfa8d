#pragma once
#include <QWidget>

namespace configuration {

// Configuration page of the main window.
class TabSheet_Configuration : public QWidget {
    Q_OBJECT
public:
    explicit TabSheet_Configuration(QWidget* parent = nullptr);
};

} // namespace configuration
