#pragma once
#include <QDialog>

namespace comm {

// Device password.
class TForm_PSW : public QDialog {
    Q_OBJECT
public:
    explicit TForm_PSW(QWidget* parent = nullptr);
    ~TForm_PSW() override;

    // The window while it exists (the program has one).
    static TForm_PSW* Instance();
    // Opened from the Configuration page: its "not show" box and label stay hidden.
    void Show_Without_Not_Show();
};

} // namespace comm
