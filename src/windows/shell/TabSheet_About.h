#pragma once
#include <QWidget>

#include "core/Translate.h"

#include <array>
#include <functional>
#include <string>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace shell {

// About page of the main window: the controller's program and work hours, the legends of the hot
// keys, the dealer's address boxes, the service byte dumps and four buttons (installation diagram,
// help documents, firmware loader, history).
class TabSheet_About : public QWidget {
    Q_OBJECT
public:
    explicit TabSheet_About(QWidget* parent = nullptr);

    // The address boxes from the branding settings.
    void Show_Branding();
    // The program's version and date and the work hours, as the configuration shows them.
    void Show_About_Fields();
    // A mouse press on the connection status panel opens the loader as the loader button does.
    void Watch_Connect_Status(QWidget* panel);

    // The installation diagram of the controller's program in the language, else in English, else
    // the file dialog in the language folder.
    void Button_About_DiagramClick();
    // A help document chosen in the help folder.
    void Button_About_HelpClick();
    // The firmware loader: the controller is asked to switch to its boot loader while linked,
    // otherwise the loader window opens with the firmware version forgotten.
    void Button_HEX_LoaderClick();
    void Button_About_HistoryClick();
    // The four display-only edits give the focus to the page.
    void Edit_About_VerClick();

    QGroupBox* GroupBox_About_Program = nullptr;
    QLabel* Label_About_Ver = nullptr;
    QLineEdit* Edit_About_Ver = nullptr;
    QLabel* Label_About_Date = nullptr;
    QLineEdit* Edit_About_Date = nullptr;
    QGroupBox* GroupBox_About_Work = nullptr;
    QLabel* Label_About_Work_Gas = nullptr;
    QLineEdit* Edit_About_Work_Gas = nullptr;
    QLabel* Label_About_Work_Petrol = nullptr;
    QLineEdit* Edit_About_Work_Petrol = nullptr;
    // Legends of the page keys and letters, and of the calibration chart's keys and mouse.
    QGroupBox* GroupBox_About_HotKey = nullptr;
    QGroupBox* GroupBox_About_Select_CLB_Point = nullptr;

    QGroupBox* GroupBox_About_OstrelAddress = nullptr;
    QLabel* Label_About_Address = nullptr;
    QLabel* Label_About_Phone = nullptr;
    QLabel* Label_About_eMail = nullptr;
    QLabel* Label_About_Site = nullptr;
    QGroupBox* GroupBox_About_Technic = nullptr;
    QLabel* Label_About_Technic = nullptr;
    QLabel* Label_About_Technic_Email = nullptr;

    QPushButton* Button_About_Diagram = nullptr;
    QPushButton* Button_About_Help = nullptr;
    QPushButton* Button_HEX_Loader = nullptr;
    QPushButton* Button_About_History = nullptr;

    // Last frame sent, last reply and last faulty reply; shown only with the service views.
    QLineEdit* Edit_Tx_byte = nullptr;
    QLineEdit* Edit_Tx_buf = nullptr;
    QLineEdit* Edit_Rx_byte = nullptr;
    QLineEdit* Edit_Rx_buf = nullptr;
    QLineEdit* Edit_Rx_Error_byte = nullptr;
    QLineEdit* Edit_Rx_Error_buf = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* Connect_Status_ = nullptr;
    // Each field's text as last decoded: the fields follow every change of the controls, a live
    // reply included, and seldom change themselves.
    std::array<Kept_Text, 4> Field_Texts_;
};

} // namespace shell
