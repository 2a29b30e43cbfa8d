#pragma once
// The firmware loader window: it owns the port while it is open, waits for the controller's boot
// loader, tells the user what to do with the ignition, lists the firmware files that fit, takes
// the configuration copy and sends the chosen file, then hands the port back to the normal link.
#include "link/Port_Owner.h"
#include "tools/firmware/Firmware_List.h"

#include <QDialog>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace firmware {

// While it runs, the window owns the port (comm::Port_Owner): the boot loader's replies and
// time-outs go to the loader's exchange, the link's watchdog and quality to the window.
class TForm_Loader : public QDialog, private comm::Port_Owner {
    Q_OBJECT
public:
    explicit TForm_Loader(QWidget* parent = nullptr);
    ~TForm_Loader() override;

    QLabel* Label_Connect_Loader = nullptr;
    QWidget* Panel_Connect_Loader = nullptr;
    QLabel* Label_Connect_Loader_Panel = nullptr;
    QWidget* Panel_Connect_Loader_PerCent = nullptr;
    QLabel* Label_Connect_Loader_PerCent = nullptr;
    QLabel* Label_Loader_File_List = nullptr;
    QListWidget* ListBox_Loader_File_List = nullptr;
    QWidget* Panel_Loader_Prompt = nullptr;
    QLabel* Label_Loader_Prompt = nullptr;
    QProgressBar* Gauge_Loader_Transmit = nullptr;
    QGroupBox* GroupBox_Loader = nullptr;
    QLabel* Label_Loader_File_Name = nullptr;
    QLabel* Label_Loader_File_Data = nullptr;
    QLabel* Label_Loader_File_Ver = nullptr;
    QLineEdit* Edit_Loader_File_Name = nullptr;
    QLineEdit* Edit_Loader_File_Data = nullptr;
    QLineEdit* Edit_Loader_File_Ver = nullptr;
    QGroupBox* GroupBox_Loader_Filter = nullptr;
    QLabel* Label_Loader_Filter_Device = nullptr;
    QLabel* Label_Loader_Filter_Cylinder = nullptr;
    QComboBox* ComboBox_Loader_Filter_Device = nullptr;
    QComboBox* ComboBox_Loader_Filter_Cylinder = nullptr;
    QPushButton* Button_Loader_Load = nullptr;
    QPushButton* Button_Loader_Exit = nullptr;

    // Prompt blinking (1000 ms) and the file list's steps (100 ms, then 500 ms to end it).
    QTimer Timer_Loader;
    QTimer Timer_Loader_List;
    // The gauge follows an upload at most four times a second (250 ms, single shot); its start,
    // restart, end and reset are shown at once.
    QTimer Timer_Loader_Gauge;

    uint8_t Loader_Shown_Flag = 0;
    // The ".hex" files of the HEX folder, and the file name of each list line (names may hold
    // blanks, so a line's text is not taken apart again).
    std::vector<std::string> HEX_File_List;
    std::vector<std::string> Line_Files;
    // The prompt line's text colour (Windows value).
    uint32_t Prompt_Color = 0;

    // Opening: the port taken from the normal link, the main window disabled, waiting.
    void Form_Show();
    void Loader_Disconnected_State();
    void Loader_Connected_State();
    // The port came back while the loader owns it (the line was cut): an upload under way starts
    // again from the file's start once the boot loader answers.
    void Port_Reopened() override;
    // The link's watchdog fired: the boot loader has been silent for its span. It is polled on until
    // it answers, and an upload under way goes again from the file's start, as after a line cut.
    void Loader_Watchdog();
    void Show_Loader_Prompt(int kind, bool show);
    bool Prompt_Covers_List() const;
    void Timer_LoaderTimer();
    void Timer_Loader_GaugeTimer();
    void Lock_Loader_Controls(bool on);
    void Loader_Form_Translate();
    void Button_Loader_LoadClick();
    void Button_Loader_ExitClick();
    void Close_Loader();

    // The file list.
    void Begin_Loader_File_List();
    void Setup_Loader_Filters(bool on);
    void Enable_Filter_Combos(bool on);
    void Start_File_List();
    void Timer_Loader_ListTimer();
    void Add_Next_List_File();
    void Show_Selected_File();
    void ListBox_Loader_File_ListClick();
    void ComboBox_Loader_Filter_DeviceChange();
    void ComboBox_Loader_Filter_CylinderChange();

    // The link quality while the main window is disabled.
    void Show_Link_Quality(int32_t quality, int back_slot);
    void Link_Quality_Stopped();

Q_SIGNALS:
    // The main window is disabled while the loader owns the port and enabled when it gives it
    // back; leaving the window gives the main window its form style back.
    void Main_Window_Enable_Asked(bool on);
    void Main_Form_Style_Restore_Asked();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    // The port owner's side of the link.
    void Reply() override;
    void Time_Out() override;
    void Quality_Ran_Out() override;
    void Watchdog() override;

    void Bind_Exchange();
    void Show_Gauge();
    void Gauge_Changed();
    void Set_Prompt(const std::string& text, uint32_t color, int size, bool underline, Qt::Alignment align);
    void Set_Prompt_Color(uint32_t color);
    void Upload_Completed();
    void Upload_Stopped(const std::string& key);
    void Upload_Interrupted();
    // The line that tells the user an upload broke off and goes again, while it does; else empty.
    std::string Resume_Notice() const;
    void Set_Connect_Label(const std::string& text, int back_slot);
    void Show_Combo_Text(QComboBox* box, const std::string& text);

    bool closing_ = false;
    // The prompt shows a text made for covering the list (help, ignition, version needed): it
    // does not stay once the list is uncovered.
    bool covering_text_ = false;
    // A gauge value not yet shown.
    bool gauge_pending_ = false;
    // What the link-quality panel shows: quality, colours and skin (quality -1: nothing yet).
    struct Quality_Shown {
        int32_t Quality = -1;
        uint32_t Back = 0, Text = 0;
        bool Skin = false;
        bool operator==(const Quality_Shown&) const = default;
    } quality_shown_;
    std::string hex_folder_;
    File_List_Builder List_Builder_;
};

} // namespace firmware
