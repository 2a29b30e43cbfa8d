#pragma once
// The colour window: picks a colour slot and changes its ON or OFF colour; stays open beside the
// main window and follows the colour and skin settings.
#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace shell {

class TabSheet_Settings;

class TForm_Color : public QDialog {
    Q_OBJECT
public:
    static constexpr int Client_Width = 467;
    static constexpr int Client_Height = 97;

    explicit TForm_Color(QWidget* parent = nullptr);
    ~TForm_Color() override;

    // The Settings page whose colour box and label the window follows, handed once both exist.
    void Hand_Settings_Page(TabSheet_Settings* page);

    // The system colour dialog: opens on color, gives the chosen colour back in it and says whether
    // the user confirmed. Tests put their own answer here.
    using Color_Dialog_Function = std::function<bool(QWidget* parent, uint32_t& color)>;
    static Color_Dialog_Function& Color_Dialog();

    // Handlers named as the program knows them; tests call them directly.
    void FormShow();
    void FormClose();
    void Refresh_Color_Window();
    void ComboBox_ColorsChange();
    void Button_Color_ONClick();
    void Button_Color_OFFClick();
    void CheckBox_ColorsClick();
    void Label_ColorsClick();
    void Button_DefaultClick();

    QCheckBox* CheckBox_Colors = nullptr;
    QLabel* Label_Colors = nullptr;
    QPushButton* Button_Default = nullptr;
    QComboBox* ComboBox_Colors = nullptr;
    QLabel* Image_Color_ON = nullptr;
    QLabel* Image_Color_OFF = nullptr;
    QPushButton* Button_Color_ON = nullptr;
    QPushButton* Button_Color_OFF = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Pick_Color(bool on);

    QPointer<TabSheet_Settings> Settings_Page;
};

// Fills a swatch with a colour inside a one-pixel black frame.
void Paint_Swatch(QLabel* swatch, uint32_t color);

} // namespace shell
