#pragma once
#include <QWidget>

namespace monitoring {

// General page of the main window.
class TabSheet_General : public QWidget {
    Q_OBJECT
public:
    explicit TabSheet_General(QWidget* parent = nullptr);
};

} // namespace monitoring
