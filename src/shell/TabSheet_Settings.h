#pragma once
#include <QWidget>

namespace shell {

// Settings page of the main window.
class TabSheet_Settings : public QWidget {
    Q_OBJECT
public:
    explicit TabSheet_Settings(QWidget* parent = nullptr);
};

} // namespace shell
