#pragma once
#include <QDialog>

namespace shell {

// Font settings.
class TForm_Font : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Font(QWidget* parent = nullptr);
};

} // namespace shell
