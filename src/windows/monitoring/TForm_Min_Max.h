#pragma once
#include <QDialog>

namespace monitoring {

// Min/max window; created in its place and never shown.
class TForm_Min_Max : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Min_Max(QWidget* parent = nullptr);
    ~TForm_Min_Max() override;
};

} // namespace monitoring
