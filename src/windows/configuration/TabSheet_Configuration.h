#pragma once
#include <QColor>
#include <QImage>
#include <QPalette>
#include <QRect>
#include <QWidget>

#include "core/Translate.h"
#include "link/Firmware_Features.h"
#include "tools/configuration/CFG_Editors.h"
#include "tools/configuration/CFG_Enabling.h"
#include "tools/configuration/CFG_Help_Line.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <QPointer>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class QAbstractButton;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace configuration {

class TForm_DTB;
class TForm_MiniCFG;

// Configuration page of the main window. Its controls mirror the page state of CFG_Editors: each
// is made from that state (one label, read-only edit and up-down per numeric parameter), placed
// in the box of its option group, and refreshed whenever the state changes.
class TabSheet_Configuration : public QWidget {
    Q_OBJECT
public:
    explicit TabSheet_Configuration(QWidget* parent = nullptr);
    ~TabSheet_Configuration() override;

    // The help pop-up and the car database window, handed once both exist.
    void Set_MiniCFG(TForm_MiniCFG* popup);
    void Set_DTB(TForm_DTB* window);
    // Set as the page is taken down: from then on it follows nothing.
    bool Taken_Down() const { return Taken_Down_; }

    // The control of a state name (nullptr when the page has none).
    QWidget* Control(const std::string& name) const;
    // The level group's picture places, handed to the logic that draws into them, and taken back
    // when they are still this page's.
    void Hand_Level_Places() const;
    void Take_Back_Level_Places() const;
    // Copies every control state into its widget.
    void Sync_Controls();
    // The service view's watchdog and send-clock boxes with their indicators (the Settings page
    // fills them on every frame).
    QLineEdit* Edit_CFG_Ct = nullptr;
    QLineEdit* Edit_CFG_Ct_Indic = nullptr;
    QLineEdit* Edit_CFG_St = nullptr;
    QLineEdit* Edit_CFG_St_Indic = nullptr;

    // ---- Option list and help line (the logic is CFG_Option_List's; these mirror it) ----
    // The option list: which groups it offers and which one shows.
    void Order_CFG_Options_Basic();
    void Order_CFG_Options_Extended();
    void Layout_CFG_Options();
    void Select_CFG_Option(int group);
    void Step_CFG_Option(char key);
    int CFG_Option_Current() const;
    // The skinned rows (button, bevel, picture) of the last layout, freed; the off-pictures show.
    void Free_Skin_Option_Buttons();
    // Centres a group box in Panel_CFG_Options.
    void Center_CFG_Group(QWidget* box);
    // The help line shows the label's hint (its tool-tip) and the label is highlighted.
    void Show_Label_Help(QLabel* label);
    void Show_Help_Text(const QString& text);
    void Clear_CFG_Label_Highlights();
    // The help-line handlers bound to every control of their table found under the main window
    // (the page's own and the main buttons below the pages); run again once those exist. A
    // control is bound once.
    void Bind_Help_Line();
    // One handler call: the hint into the help line (and the open pop-up's), its labels highlighted;
    // over names the control the event came from.
    void Run_Help_Handler(const Help_Binding& binding, const std::string& over = {});
    // Every parameter label gets the selected-label colour (slot 54) as its background.
    void Color_CFG_Labels();
    // Puts the option list's state into the widgets: rows, pictures, boxes, help line, highlight.
    void Show_CFG_Option_View();
    struct Option_Row_Widgets {
        QAbstractButton* Button = nullptr;
        QFrame* Bevel = nullptr;
        QLabel* Picture = nullptr;
        int Group = 0;
    };
    const std::vector<Option_Row_Widgets>& CFG_Option_Buttons() const { return Option_Buttons_; }
    // The parameter labels and the car and user labels, which the help line highlights.
    const std::vector<QLabel*>& CFG_Param_Labels() const { return Param_Labels_; }
    // The option order of a feature set.
    void Feature_Set_Applied(comm::Feature_Set_Kind kind);
    // A feature set identified: the newer generation's controls, the option order and the yellow
    // wire's modes.
    void Apply_Feature_Set(comm::Feature_Set_Kind kind);
    // A record edit or the search edit has the keyboard focus: the hot keys step aside.
    bool Is_Car_Edit_Focused() const;

    // Editor enabling's pictures: lines drawn into a picture control, and an injector's picture.
    void Draw_Picture(const std::string& image, const Picture_Lines& lines);
    void Set_Injector_Picture(const QImage& image);
    // A picture drawn by the page's logic (the level LEDs and marker) into its image control.
    void Show_Picture(const std::string& image, const QImage& picture);

    QWidget* Panel_CFG_Options_List = nullptr;
    QWidget* Panel_CFG_Options = nullptr;
    QWidget* Panel_CFG_Options_Help = nullptr;
    QLabel* Label_CFG_Help = nullptr;
    std::array<QGroupBox*, 19> Group_Boxes{};
    std::array<QLabel*, 19> Option_Labels{};
    std::array<QFrame*, 19> Option_Images_On{};
    std::array<QFrame*, 19> Option_Images_Off{};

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
    // The record's file label, save date, buttons and the client search, with their handlers; the
    // label colours and 8-bit texts of the record into the widgets.
    void Build_Car_Search();
    void Sync_Car_Record();
    // The record's coloured labels and its two texts, found once, with what they were last given.
    struct Car_Label {
        QLabel* Label = nullptr;
        const char* Name = nullptr;
        uint32_t Color = 0;
        qint64 Palette_Key = 0;
        QPalette::ColorGroup Palette_Group = QPalette::NColorGroups;
    };
    struct Car_Text {
        QLabel* Label = nullptr;
        const char* Name = nullptr;
        shell::Kept_Text Text;
    };
    std::vector<Car_Label> Car_Labels_;
    std::vector<Car_Text> Car_Texts_;
    size_t Car_Labels_Widgets_ = 0;
    void Size_Group_Boxes();
    // The service-time group, the emergency counter's row and the enabling pictures.
    void Build_Enabling_Widgets();
    void Place_Service_Time_Group();
    void Build_Commands();
    // The handlers' own controls (level etalon, the map's place, influence buttons), and every
    // check box, radio button, combo box and button bound to its handler.
    void Build_Handler_Widgets();
    void Bind_Handlers();
    // Puts controls on the next row of an option group's box (x, width and height from the rect,
    // y relative to the row).
    void Place_Row(int group, std::initializer_list<std::pair<std::string, QRect>> parts);
    QWidget* Make_Control(const std::string& name, QWidget* parent);

    std::map<std::string, QWidget*, std::less<>> Widgets_;
    // What the sync keeps of each control of Widgets_ that has a state, in its order, between
    // calls: the control's class and state, found once, the state last put into the control and
    // what it made of it. A live reply syncs every control: the model is compared with what was
    // put, and the control is asked only what may have changed behind the page's back. What Qt
    // tells of by an event (enabled, shown, palette, style, hint, parent, a property) marks the
    // control touched, and only a touched one is asked about those; what it does not tell of
    // (a value, a text or a check set under blocked signals) is asked at every sync.
    enum class Sync_Kind : uint8_t { Other, Line_Edit, Spin_Box, Check_Box, Radio_Button, Combo_Box, Push_Button, Slider, Label, Memo };
    struct Synced_Control {
        QWidget* Widget = nullptr;
        const Control_State* State = nullptr;
        Sync_Kind Kind = Sync_Kind::Other;
        bool Mark_Handed = false;
        // The watch is on the control; an event since the last sync touched it.
        bool Watched = false;
        bool Touched = true;
        // An up-down of the page's own kind, which notes each value it shows.
        bool Notes_Values = false;
        // A label's text and hint follow the logic's even when empty (set when it is made).
        bool Text_Follows = false;
        bool Hint_Follows = false;
        // The state as last put into the control, when there was one.
        bool Put_Valid = false;
        Control_State Put;
        QColor Mark;
        // The palette last found with the colour it should have, in its colour group.
        qint64 Palette_Key = 0;
        QPalette::ColorGroup Palette_Group = QPalette::NColorGroups;
        QPalette::ColorRole Palette_Role = QPalette::NColorRoles;
        QColor Palette_Color;
        // A combo box's list as last searched for the text: its model, the lists' change count
        // then, the place found and that item's text.
        const QObject* Combo_Model = nullptr;
        uint64_t Combo_Lists_Seen = 0;
        int Combo_Index = -1;
        QString Combo_Item;
        shell::Kept_Text Text;
        shell::Kept_Text Hint;
    };
    // The colours and character set every control's look was last made with.
    struct Sync_Look {
        QColor Window, Face;
        uint32_t Not_Default = 0, Without_Default = 0;
        int Charset = -1;
        bool operator==(const Sync_Look&) const = default;
    };
    // Takes the controls and their states again when either map changed.
    void Take_Synced_Controls();
    std::vector<Synced_Control> Synced_;
    // Where each control is in Synced_, for the watch's events.
    std::unordered_map<const QObject*, size_t> Synced_At_;
    class Sync_Watch;
    Sync_Watch* Sync_Watch_ = nullptr;
    void Touch_Synced(const QObject* control);
    // An untouched control whose state was not changed: whether what Qt tells nothing of (a
    // value, a text, a check, set with signals blocked) differs from what was put.
    bool Drifted(const Synced_Control& c) const;
    size_t Synced_Widgets_ = 0;
    size_t Synced_States_ = 0;
    uint64_t Synced_Stamp_ = 0;
    Sync_Look Synced_Look_;
    // One control put into what its state says; `same` when nothing of its state changed since.
    void Put_Synced(Synced_Control& c, bool same, const Sync_Look& look);
    // The unchanged controls out of sight at the sync in progress.
    std::vector<Synced_Control*> Out_Of_Sight_;
    // Counts changes to the combo boxes' lists (their models tell), so that a text is searched
    // for again only in a changed list.
    uint64_t Combo_Lists_Changed_ = 0;
    std::vector<QPointer<QObject>> Watched_Combo_Models_;
    void Watch_Combo_Model(QObject* model);
    // The last picture each image control was given by Show_Picture, and the pixmap it made.
    struct Shown_Picture {
        QImage Picture;
        qint64 Pixmap_Key = 0;
    };
    std::map<std::string, Shown_Picture, std::less<>> Shown_Pictures_;
    // Rows used so far in each option group's box while the page is built.
    std::array<int, 19> Rows_{};
    // Option list: the skinned rows of the last layout and the labels the help line highlights.
    void Free_Skin_Option_Rows();
    void Make_CFG_Option_Button(int k, int group, const QRect& label, const QRect& bevel);
    std::vector<Option_Row_Widgets> Option_Buttons_;
    std::vector<QLabel*> Param_Labels_;
    // Their names, taken once, and the help line's text as last decoded.
    std::vector<std::string> Param_Label_Names_;
    // Which of them the highlighted names last given make opaque.
    std::vector<uint8_t> Highlights_On_;
    std::string Highlights_First_;
    std::vector<std::string> Highlights_Also_;
    bool Highlights_Found_ = false;
    shell::Kept_Text Help_Text_;
    bool Syncing_ = false;
    bool Taken_Down_ = false;
    QPointer<TForm_MiniCFG> MiniCFG_;
    QPointer<TForm_DTB> DTB_;
    // Only the help line and the highlights, as each mouse move needs.
    void Show_Help_Line();
    QWidget* Help_Control(const std::string& name);
    QObject* Help_Filter_ = nullptr;
    std::map<std::string, QPointer<QWidget>, std::less<>> Help_Controls_;
};

// Lines drawn into a picture control: its size filled with the background, each line a polyline
// in the lines' pen. The page and the new-car wizard draw the polarity pictures with it.
void Draw_Picture_Lines(QLabel* picture, const Picture_Lines& lines, const QColor& background);

// The corrector button: "Corrector. Mode : " and the mode of the mode bits, wrapped to the width
// the button had at start-up.
void Lambda_Mode_Caption(TabSheet_Configuration* page, uint16_t mode_bits);

} // namespace configuration
