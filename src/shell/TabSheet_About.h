#pragma once
#include <QWidget>

namespace shell {

// About page of the main window.
class TabSheet_About : public QWidget {
    Q_OBJECT
public:
    explicit TabSheet_About(QWidget* parent = nullptr);
};

} // namespace shell
