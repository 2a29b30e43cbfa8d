#pragma once
#include <QDialog>

namespace comm {

// Device password.
class TForm_PSW : public QDialog {
    Q_OBJECT
public:
    explicit TForm_PSW(QWidget* parent = nullptr);
};

} // namespace comm
