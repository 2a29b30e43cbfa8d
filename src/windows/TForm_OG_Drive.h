#pragma once
#include <QDialog>

namespace monitoring {

// Test drive.
class TForm_OG_Drive : public QDialog {
    Q_OBJECT
public:
    explicit TForm_OG_Drive(QWidget* parent = nullptr);
};

} // namespace monitoring
