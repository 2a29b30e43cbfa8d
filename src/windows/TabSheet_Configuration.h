#pragma once
#include <QRect>
#include <QWidget>

#include "link/Firmware_Features.h"
#include "tools/CFG_Enabling.h"

#include <array>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>

class QGroupBox;
class QLabel;

namespace configuration {

// Configuration page of the main window. Its controls mirror the page state of CFG_Editors: each
// is made from that state (one label, read-only edit and up-down per numeric parameter), placed
// in the box of its option group, and refreshed whenever the state changes.
class TabSheet_Configuration : public QWidget {
    Q_OBJECT
public:
    explicit TabSheet_Configuration(QWidget* parent = nullptr);
    ~TabSheet_Configuration() override;

    // The page while it exists (the program has one).
    static TabSheet_Configuration* Instance();

    // The control of a state name (nullptr when the page has none).
    QWidget* Control(const std::string& name) const;
    // Copies every control state into its widget.
    void Sync_Controls();

    // The option list: which groups it offers and which one shows.
    void Order_CFG_Options_Basic();
    void Order_CFG_Options_Extended();
    void Layout_CFG_Options();
    void Select_CFG_Option(int group);
    void Step_CFG_Option(char key);
    int CFG_Option_Current() const { return Option_Current_; }
    // The option order of a feature set.
    void Feature_Set_Applied(comm::Feature_Set_Kind kind);
    // The window that holds the page takes input (the new-car wizard disables it).
    bool Main_Window_Enabled() const;
    // The car-file dialog of the Save and Load buttons: folder and file preset, false when cancelled.
    bool Choose_CFG_File(bool save, std::string& folder, std::string& file);

    // Editor enabling's pictures: lines drawn into a picture control, and an injector's picture.
    void Draw_Picture(const std::string& image, const Picture_Lines& lines);
    bool Load_Injector_Picture(const std::string& path);

    QWidget* Panel_CFG_Options_List = nullptr;
    QWidget* Panel_CFG_Options = nullptr;
    QLabel* Label_CFG_Help = nullptr;
    std::array<QGroupBox*, 19> Group_Boxes{};
    std::array<QLabel*, 19> Option_Labels{};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The page is built in steps: the option list and its boxes, the collector-pressure band table,
    // the numeric editors, the other controls by kind, the car and client record, the boxes sized
    // to their rows, and the command buttons.
    void Build();
    void Build_Option_Boxes();
    void Build_Band_Table();
    void Place_Editors();
    void Place_Other_Controls();
    void Build_Car_Record();
    void Size_Group_Boxes();
    // The service-time group, the emergency counter's row and the enabling pictures.
    void Build_Enabling_Widgets();
    void Build_Commands();
    // Puts controls on the next row of an option group's box (x, width and height from the rect,
    // y relative to the row).
    void Place_Row(int group, std::initializer_list<std::pair<std::string, QRect>> parts);
    QWidget* Make_Control(const std::string& name, QWidget* parent);

    std::map<std::string, QWidget*, std::less<>> Widgets_;
    // Rows used so far in each option group's box while the page is built.
    std::array<int, 19> Rows_{};
    std::array<int, 18> Option_Order_{};
    int Option_Count_ = 0;
    int Option_Current_ = 0;
    bool Syncing_ = false;
};

} // namespace configuration
