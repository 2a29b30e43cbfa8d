#pragma once
#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;

namespace shell {

// About page of the main window: the dealer's address boxes and the service byte dumps.
class TabSheet_About : public QWidget {
    Q_OBJECT
public:
    explicit TabSheet_About(QWidget* parent = nullptr);
    ~TabSheet_About() override;

    // The address boxes from the branding settings.
    // The page while it exists (the program has one).
    static TabSheet_About* Instance();
    void Show_Branding();
    // The page's own captions in the current language (a load must be current unless English).

    QGroupBox* GroupBox_About_OstrelAddress = nullptr;
    QLabel* Label_About_Address = nullptr;
    QLabel* Label_About_Phone = nullptr;
    QLabel* Label_About_eMail = nullptr;
    QLabel* Label_About_Site = nullptr;
    QGroupBox* GroupBox_About_Technic = nullptr;
    QLabel* Label_About_Technic = nullptr;
    QLabel* Label_About_Technic_Email = nullptr;
    // Last frame sent, last reply and last faulty reply; shown only with the service views.
    QLineEdit* Edit_Tx_byte = nullptr;
    QLineEdit* Edit_Tx_buf = nullptr;
    QLineEdit* Edit_Rx_byte = nullptr;
    QLineEdit* Edit_Rx_buf = nullptr;
    QLineEdit* Edit_Rx_Error_byte = nullptr;
    QLineEdit* Edit_Rx_Error_buf = nullptr;
};

} // namespace shell
