#pragma once
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace monitoring {

struct Clock_Texts;

// Errors page of the main window: the controller's current sensor errors, its processor clock, and
// the button that clears the errors the controller keeps.
class TabSheet_Errors : public QWidget {
    Q_OBJECT
public:
    explicit TabSheet_Errors(QWidget* parent = nullptr);
    ~TabSheet_Errors() override;

    QLabel* Label_ERR_Current = nullptr;
    QPlainTextEdit* Memo_ERR_Current = nullptr;
    QPushButton* Button_ERR_Clear = nullptr;
    QLabel* Label_ERR_CPU_Freq = nullptr;
    QLabel* Label_ERR_CPU_Freq_MHz = nullptr;
    QLabel* Label_ERR_CPU_Freq_Dim = nullptr;
    QLabel* Label_ERR_Quartz_Freq_Err = nullptr;

    // With the link, the controller is asked to clear its errors; the lines are written again at
    // the next reply in any case.
    void Button_ERR_ClearClick();
    // The processor clock as the live pass reads it; a label already showing it is left alone.
    void Show_Clock_Texts(const Clock_Texts& t);
};

// At every live reply: the lines are written again when asked for or when an error bit that the
// controller can report changed.
void Check_Sensor_Errors();
// Writes the page's lines from the error bytes last kept (also after a change of language).
void Show_Current_Sensor_Errors();

} // namespace monitoring
