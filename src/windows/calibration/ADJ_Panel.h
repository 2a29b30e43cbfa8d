#pragma once
// The Adjustment sub-page: Panel_ADJ with one row per cylinder built at run time (two number
// labels, the petrol and gas averages, the factor with its up-down and "C"), the three group
// labels and the Clear, Receive and Transmit buttons.
#include "model/ADJ_Data.h"

#include <QFrame>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QScrollBar;

namespace shell { enum class Font_Row_Part : uint8_t; }

namespace calibration {

struct ADJ_Row {
    QLabel* Petrol_Number_Label = nullptr;
    QFrame* Petrol_Panel = nullptr;
    QLabel* Petrol_Text = nullptr;
    QLabel* Gas_Number_Label = nullptr;
    QFrame* Gas_Panel = nullptr;
    QLabel* Gas_Text = nullptr;
    QFrame* Factor_Panel = nullptr;
    QLabel* Factor_Text = nullptr;
    QScrollBar* Factor_UpDown = nullptr;  // horizontal, 80..120
    QPushButton* Reset_Button = nullptr;
};

class ADJ_Panel : public QFrame {
public:
    explicit ADJ_Panel(QWidget* parent = nullptr);

    // A row shown, the rows built and freed as the adjustment asks, on the panel `panel` finds
    // when it asks (none: nothing). The connections made, for the caller to drop.
    static std::vector<QMetaObject::Connection> Take_Requests(std::function<ADJ_Panel*()> panel);

    std::array<ADJ_Row, ADJ_Max_Rows> Rows{};

    // Frees the old rows, builds one per cylinder at the panel's size, shows the factors.
    void Build();
    // Every control of the built rows goes at the next return to the event loop; none is left.
    void Free();
    // Row k (1..8) as adj_state() has it.
    void Show_Row(int k);
    // The control of row k (1..8) that the font settings size as the part; null off the rows built.
    QWidget* Row_Control(int k, shell::Font_Row_Part part) const;

private:
    void Create_Row(int k, int panel_points, int label_points);
};

// Creates Panel_ADJ, its group labels and the three buttons on the Adjustment sub-page.
void ADJ_Create_Page(QWidget* sheet);
void ADJ_Build_Panel();
void ADJ_Free_Panel();

} // namespace calibration
