#pragma once
#include <QDialog>

namespace configuration {

// Configuration help pop-up.
class TForm_MiniCFG : public QDialog {
    Q_OBJECT
public:
    explicit TForm_MiniCFG(QWidget* parent = nullptr);
};

} // namespace configuration
