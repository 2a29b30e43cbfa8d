#pragma once
#include <QDialog>

namespace monitoring {

// Event sounds.
class TForm_Sound : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Sound(QWidget* parent = nullptr);
    ~TForm_Sound() override;

    // The window while it exists (the program has one).
    static TForm_Sound* Instance();
};

} // namespace monitoring
