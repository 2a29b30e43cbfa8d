#pragma once
#include <QDialog>

namespace shell {

// Colour scheme.
class TForm_Color : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Color(QWidget* parent = nullptr);
};

} // namespace shell
