#pragma once
#include <QDialog>

namespace firmware {

// Firmware loader.
class TForm_Loader : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Loader(QWidget* parent = nullptr);
};

} // namespace firmware
