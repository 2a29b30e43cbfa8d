#pragma once
// The editors on the new-car wizard's steps 2..12 and its hidden level group. Each writes the
// configuration and keeps the Configuration page's control of the same meaning in step, mostly by
// setting that control and letting the page's handler do the rest; each takes its enabled state
// from that control. Filling shows the model and changes nothing in it.
#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <string>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimer;
class QWidget;

namespace configuration {

class TForm_Inject_Detect;

class OG_Input_Steps : public QObject {
    Q_OBJECT
public:
    OG_Input_Steps();
    ~OG_Input_Steps() override;

    // Creates every control inside the step boxes under the window (GroupBox_IN_Car ...
    // RadioGroup_IN_MAP, RadioGroup_IN_Level; a box that is not there is skipped), sizes the boxes
    // to their contents and takes the window's keys.
    void Build(QWidget* form);
    // A control by its object name (nullptr when it was not made).
    QWidget* Control(const std::string& name) const;

    // The window's Timer_Wait_Save: while it runs the injection kind stays as the page has it.
    void Watch_Wait_Save(const QTimer* timer) { Wait_Save_ = timer; }
    // The injection-type detection window its toggle opens and closes, handed once both exist.
    void Set_Inject_Detect(TForm_Inject_Detect* window);

    // ---- Filling ----
    void Input_Show_Configuration();
    void Input_Show_Car_Num();
    // A label's text colour (Windows value), also under a skin's style sheet, which colours every
    // label alike.
    static void Set_Label_Color(QWidget* w, uint32_t color);
    void Input_Sync_Enabled();
    void Input_Sync_Petrol_Options();
    void Input_Color_Defaults();
    void Input_Enable_Car_Fields(bool on);
    // The file-state key of the wizard's car number; Label_Car_File follows (hidden, green, red, blue).
    std::string Input_Car_File_State();
    // The injection kind the page shows, into the wizard's three buttons (after a detection).
    void Copy_Injection_Kind();
    // The RPM window closed while the wizard is open: its button goes up.
    void RPM_Form_Closed();
    // The detection window opened from here closed: its button goes up and the wizard's injection
    // kind follows the page's.
    void Inject_Detect_Closed();
    // The engine speed of a live reply, at step 5.
    void Show_Engine_Speed(int32_t rpm);
    // The car number emptied as Cancel and link loss do (its change handler runs).
    void Clear_Car_Number();

    // ---- Keys and focus ----
    bool Input_Is_Edit_Focused() const;
    void Input_Focus_Prev();
    void Input_Focus_Next();
    // The window's key handling (key preview): true when the key was taken.
    bool FormKeyDown(int key);
    bool FormKeyDown(int key, bool edit_focused);

    void Input_Translate();

    // ---- Handlers (what a click or a typed text does) ----
    void Edit_Car_NumChange(const QString& text);
    void Car_Field_Change(const std::string& edit, const QString& text);
    void Memo_Car_CommentsChange();
    void RadioGroup_IN_RPM_SourceClick(int item);
    void UpDown_CFG_RPM_SensitivClick(int position);
    void UpDown_CFG_RPM_FilterClick(int position);
    void CheckBox_CFG_RPM_AutoFilterClick();
    void Button_CFG_RPM_setClick();
    void RadioButton_IN_LPGClick();
    void RadioButton_IN_CNGClick();
    void CheckBox_IN_CNG_VariatorClick();
    void RadioGroup_IN_Inject_GasClick(int item);
    void CheckBox_CFG_Polarity_PliusClick();
    void CheckBox_CFG_Polarity_MinusClick();
    // Either box of the polarity pair clicked: one of the two stays checked.
    void Polarity_Click(bool plus_side);
    void Image_CFG_PliusMouseDown();
    void Image_CFG_MinusMouseDown();
    void Image_CFG_PolarityMouseDown();
    void Injection_Kind_Click(const std::string& button);
    void CheckBox_IN_Petrol_Pass_ONClick();
    void CheckBox_IN_Petrol_Filter_ONClick();
    void UpDown_IN_Petrol_FilterClick(int position);
    void Button_Inject_DetectClick();
    void UpDown_CFG_PG_TemperClick(int position);
    void UpDown_CFG_GP_TempVapClick(int position);
    // PG_Pressure, PG_Time, GP_Pressure, GP_Time: the field, its box and the page's editor.
    void Switch_Over_Click(const std::string& editor, int position);
    // Up (38) or Down (40) in one of those four boxes.
    bool Switch_Over_Key(const std::string& editor, int key);
    void Edit_CFG_PG_RPMChange();
    void Edit_CFG_PG_DelayChange();
    void Edit_CFG_PG_PreheatingChange();
    void CheckBox_CFG_PG_PreheatingClick();
    void RadioGroup_IN_LambdaClick(int item);
    void RadioGroup_IN_MAPClick(int item);
    void RadioGroup_IN_LevelClick(int item);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<TForm_Inject_Detect> Inject_Detect_;
    template <typename T>
    T* Get(const std::string& name) const;
    template <typename T>
    T* Make(const std::string& name, QWidget* parent, int x, int y, int w, int h);
    QLabel* Make_Label(const std::string& name, QWidget* parent, int x, int y, int w, int h = 21);
    QLineEdit* Make_Edit(const std::string& name, QWidget* parent, int x, int y, int w, int h = 21);
    QSpinBox* Make_UpDown(const std::string& updown, QWidget* parent, int x, int y);
    void Make_Editor_Row(const std::string& updown, QWidget* parent, int y);
    QCheckBox* Make_Check(const std::string& name, const std::string& label, QWidget* parent, int x, int y, int label_w);

    void Build_Car(QGroupBox* box);
    void Build_Information(QGroupBox* box);
    void Build_Config(QGroupBox* box);
    void Build_RPM(QGroupBox* box);
    void Build_GasType(QGroupBox* box);
    void Build_Inject_Petrol(QGroupBox* box);
    void Build_Switch_Gas(QGroupBox* box);
    void Build_Switch_Petrol(QGroupBox* box);
    void Bind_Handlers();

    // A radio group's items made afresh and one selected (-1: none), without acting as a choice.
    void Fill_Radio_Group(const std::string& group, const std::vector<std::string>& items, int selected);
    void Select_Radio(const std::string& group, int selected);
    QButtonGroup* Buttons_Of(const std::string& group) const;

    // Setting a control from code acts on nothing.
    void Set_Checked_Quiet(const std::string& name, bool on);
    void Set_Position_Quiet(const std::string& updown, int position);
    void Set_Text(const std::string& name, const std::string& text);
    void Set_Enabled(const std::string& name, bool on);
    int Step() const;
    void Draw_Polarity(bool positive);
    void Draw_Signs();
    // The engine-speed input and the radio groups from the model (items made as needed).
    void Show_Groups();
    // The switch-over editors from the model.
    void Show_Switch_Over();
    void Show_Editor_Value(const std::string& updown, int32_t raw);
    void Mirror_Page();

    QPointer<QWidget> Form_;
    const QTimer* Wait_Save_ = nullptr;
    std::map<std::string, QWidget*, std::less<>> Widgets_;
    std::map<std::string, QButtonGroup*, std::less<>> Groups_;
    // The up-downs' last positions, which tell a click's direction.
    std::map<QSpinBox*, int> Last_Position_;
    bool Filling_ = false;
};

} // namespace configuration
