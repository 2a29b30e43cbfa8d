#pragma once
#include <QDialog>

namespace monitoring {

// Floating indicator window.
class TForm_ICO : public QDialog {
    Q_OBJECT
public:
    explicit TForm_ICO(QWidget* parent = nullptr);
};

} // namespace monitoring
