#pragma once
#include <QDialog>

namespace comm {

// Port search.
class TForm_Port : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Port(QWidget* parent = nullptr);
};

} // namespace comm
