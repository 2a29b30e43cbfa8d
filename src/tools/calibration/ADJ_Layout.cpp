/*
 * Splits the panel into equal columns and three row groups in whole pixels, and scales the fonts
 * for a maximised window.
 */
#include "tools/calibration/ADJ_Layout.h"

#include "model/ADJ_Data.h"
#include "tools/shell/Font_Tables.h"

namespace calibration {

ADJ_Geometry ADJ_Layout(int n, int width, int height)
{
    n = ADJ_Rows_For(n);
    ADJ_Geometry g;
    // Leaves 10 pixels for the margins plus the division's remainder: 400 wide with 4 columns
    // gives 95 each and a left margin of 5.
    g.Column_Width = (width - 3 * n - 7) / n;
    g.Left_Margin = (width + 3 - n * (g.Column_Width + 3)) / 2;
    g.Row_Height = (height - 16) / 3;
    g.Top_Margin = (height - 3 * g.Row_Height - 6) / 2;
    g.UpDown_Width = g.Column_Width * 70 / 100 - 3;
    g.Label_Height = g.Row_Height * 40 / 100 - 3;
    return g;
}

ADJ_Font_Sizes ADJ_Fonts(int n, bool maximised, int client_height)
{
    ADJ_Font_Sizes f{shell::Cylinder_Font_Size(n), 14};
    if (maximised) {
        f.Panel = f.Panel * 2 * client_height / 853;
        f.Label = f.Label * 2 * client_height / 853;
    }
    return f;
}

} // namespace calibration
