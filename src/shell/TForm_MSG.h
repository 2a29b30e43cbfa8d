#pragma once
#include <QDialog>

namespace shell {

// Message dialog.
class TForm_MSG : public QDialog {
    Q_OBJECT
public:
    explicit TForm_MSG(QWidget* parent = nullptr);
};

} // namespace shell
