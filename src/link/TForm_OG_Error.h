#pragma once
#include <QDialog>

namespace comm {

// Transmission error log.
class TForm_OG_Error : public QDialog {
    Q_OBJECT
public:
    explicit TForm_OG_Error(QWidget* parent = nullptr);
};

} // namespace comm
