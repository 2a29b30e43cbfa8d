#pragma once
// The configuration help pop-up: shows, beside a live value, the Configuration page's own editors
// of that value. It borrows the page's controls (they keep their handlers) and gives each back to
// its place when it closes.
#include <QVariant>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;

namespace configuration {

class TabSheet_Configuration;

// Where one borrowed control came from.
struct ORG_MiniCFG_Box_Class {
    int32_t Top = 0;
    int32_t Left = 0;
    uint8_t Visible = 0;
    QPointer<QWidget> Parent;
};

class TForm_MiniCFG : public QWidget {
    Q_OBJECT
public:
    // It borrows the controls of that page.
    explicit TForm_MiniCFG(TabSheet_Configuration* page, QWidget* parent = nullptr);
    ~TForm_MiniCFG() override;

    // Lays out the type in MiniCFG_Type (run as the window shows); FormClose gives everything back.
    void FormShow();
    void FormClose();
    // The help line follows the page's, while open.
    void Show_Help();

    // Creates the next group box in the panel; the caption is the translated text.
    QGroupBox* New_MiniCFG_Group(int width, int height, const QString& caption);

    // The box stack: one record per borrowed control, last borrowed on top. It grows as needed.
    struct Borrowed {
        QPointer<QWidget> Control;
        ORG_MiniCFG_Box_Class Origin;
        // Its own tool-tip switch: a control that never shows one gets none after the visit.
        QVariant Show_Hint;
    };
    void Push_MiniCFG_Box(QWidget* control, const ORG_MiniCFG_Box_Class& box);
    Borrowed Pop_MiniCFG_Box();
    int MiniCFG_Box_Count() const { return static_cast<int>(Boxes_.size()); }
    int MiniCFG_Group_Count() const { return static_cast<int>(Groups_.size()); }
    // Borrows a page control to a place in the panel, or in the last created group while
    // MiniCFG_Into_Group_Flag is set (group boxes and panels always go into the panel): its origin
    // recorded, its tool-tips off, shown there. Return gives the last borrowed one back as it was.
    void Borrow_MiniCFG_Control(QWidget* control, int top, int left);
    void Return_MiniCFG_Control();
    bool Is_Open() const { return Open_; }
    // The controls borrowed now, first borrowed first.
    std::vector<QWidget*> Borrowed_Controls() const;

    QWidget* Panel_MiniCFG = nullptr;
    QGroupBox* GroupBox_MiniCFG_Help = nullptr;
    QLabel* Label_MiniCFG_Help = nullptr;
    QCheckBox* CheckBox_MiniCFG = nullptr;
    QLabel* Label_MiniCFG = nullptr;
    uint8_t MiniCFG_Into_Group_Flag = 0;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Borrow_To(QWidget* control, int top, int left, QWidget* target);
    // The page while it stands (not while it is taken down).
    TabSheet_Configuration* Page() const;

    std::vector<Borrowed> Boxes_;
    std::vector<QGroupBox*> Groups_;
    std::vector<QLabel*> Group_Labels_;
    QPointer<QWidget> Main_Window_;
    bool Main_Was_Enabled_ = true;
    bool Open_ = false;
    bool Placed_ = false;
    bool Taken_Down_ = false;
    QPointer<TabSheet_Configuration> Page_;
};

// Opens the pop-up for a type (1..28): an open pop-up closes first; the type is resolved by the
// option order and the RPM-dependence map; nothing opens for 0 or a type the order does not offer.
void Show_MiniCFG(TForm_MiniCFG* popup, int type);


} // namespace configuration
