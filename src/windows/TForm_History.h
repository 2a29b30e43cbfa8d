#pragma once
#include <QDialog>

namespace monitoring {

// Change history.
class TForm_History : public QDialog {
    Q_OBJECT
public:
    explicit TForm_History(QWidget* parent = nullptr);
};

} // namespace monitoring
