#pragma once
// The season's greeting: a borderless picture over the main window, once per run, for 3 s,
// from 21 December to 14 January.
#include <QDate>
#include <QDialog>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <string>

class QLabel;

namespace shell {

class TForm_NY : public QDialog {
    Q_OBJECT
public:
    static constexpr int Client_Width = 300;
    static constexpr int Client_Height = 390;

    explicit TForm_NY(QWidget* parent = nullptr);
    ~TForm_NY() override;

    // The picture from JPEG bytes; data that does not decode leaves none, and then no greeting shows.
    void Load_Picture(const std::string& jpeg);
    bool Has_Picture() const { return !Jpeg_.empty(); }

    void Arm_New_Year_Greeting();
    void Timer_NYTimer();

    QTimer Timer_NY;
    QLabel* Image_NY = nullptr;
    uint8_t Greeting_Shown_Flag = 0;

private:
    // The greeting shows on a few days a year: the bytes are kept, the picture is decoded only
    // while it shows.
    std::string Jpeg_;
};

} // namespace shell
