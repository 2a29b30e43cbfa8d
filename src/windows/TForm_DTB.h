#pragma once
#include <QDialog>

namespace configuration {

// Clients database.
class TForm_DTB : public QDialog {
    Q_OBJECT
public:
    explicit TForm_DTB(QWidget* parent = nullptr);
};

} // namespace configuration
