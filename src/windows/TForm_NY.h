#pragma once
#include <QDialog>

namespace shell {

// Seasonal greeting.
class TForm_NY : public QDialog {
    Q_OBJECT
public:
    explicit TForm_NY(QWidget* parent = nullptr);
};

} // namespace shell
