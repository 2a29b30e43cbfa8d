#pragma once
// The rows' geometry on Panel_ADJ and their font sizes, as plain arithmetic on the panel's size.
namespace calibration {

struct ADJ_Geometry {
    int Column_Width = 0;  // w
    int Left_Margin = 0;
    int Row_Height = 0;    // e: a number label and its panel
    int Top_Margin = 0;
    int UpDown_Width = 0;
    int Label_Height = 0;  // h: number labels, the up-down and the reset button
    // The left edge of column k (1..n).
    int Column_Left(int k) const { return Left_Margin + (k - 1) * (Column_Width + 3); }
    // The tops of the three groups: petrol, gas, factor (each a label or panel 3 pixels apart).
    int Group_Top(int group) const { return Top_Margin + group * (Row_Height + 3); }
};

// n columns (1..8) on a panel of width x height.
ADJ_Geometry ADJ_Layout(int n, int width, int height);

struct ADJ_Font_Sizes {
    int Panel = 24;  // the average and factor panels
    int Label = 14;  // the number labels and the reset button
};
// By the cylinder count; a maximised main window scales both by 2 x its client height / 853.
ADJ_Font_Sizes ADJ_Fonts(int n, bool maximised, int client_height);

} // namespace calibration
