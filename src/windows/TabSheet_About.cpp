/*
 * Builds the About page with fixed positions and fills its address boxes from the settings. The
 * constructor makes the boxes and the dump fields hidden; Show_Branding later decides which boxes
 * appear and sets their text. It can be called again after the settings change. Instance gives
 * other code the page while it exists.
 */
#include "windows/TabSheet_About.h"

#include "core/Settings_Class.h"
#include "core/Translate.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace shell {

namespace {

// The parent owns the new control and deletes it, so callers keep plain pointers; the position is
// relative to that parent.
template <class T> T* Make(QWidget* parent, const char* name, int x, int y, int w, int h)
{
    auto* c = new T(parent);
    c->setObjectName(name);
    c->setGeometry(x, y, w, h);
    return c;
}

QLineEdit* Make_Dump(QWidget* parent, const char* name, int x, int y, int w)
{
    auto* e = Make<QLineEdit>(parent, name, x, y, w, 21);
    e->setReadOnly(true);
    // Keeps the field out of the tab order and stops clicks from giving it focus.
    e->setFocusPolicy(Qt::NoFocus);
    e->hide();
    return e;
}

TabSheet_About* Hooks_Owner = nullptr;

} // namespace

TabSheet_About::TabSheet_About(QWidget* parent) : QWidget(parent)
{
    setObjectName("TabSheet_About");

    GroupBox_About_OstrelAddress = Make<QGroupBox>(this, "GroupBox_About_OstrelAddress", 400, 8, 365, 112);
    Label_About_Address = Make<QLabel>(GroupBox_About_OstrelAddress, "Label_About_Address", 10, 20, 345, 18);
    Label_About_Phone = Make<QLabel>(GroupBox_About_OstrelAddress, "Label_About_Phone", 10, 42, 345, 18);
    Label_About_eMail = Make<QLabel>(GroupBox_About_OstrelAddress, "Label_About_eMail", 10, 64, 345, 18);
    Label_About_Site = Make<QLabel>(GroupBox_About_OstrelAddress, "Label_About_Site", 10, 86, 345, 18);
    GroupBox_About_OstrelAddress->hide();

    GroupBox_About_Technic = Make<QGroupBox>(this, "GroupBox_About_Technic", 400, 128, 365, 64);
    Label_About_Technic = Make<QLabel>(GroupBox_About_Technic, "Label_About_Technic", 10, 18, 345, 18);
    Label_About_Technic_Email = Make<QLabel>(GroupBox_About_Technic, "Label_About_Technic_Email", 10, 40, 345, 18);
    GroupBox_About_Technic->hide();

    // Each pair shares a row, and rows are 24 apart. The wide field starts at 52 and ends at 765,
    // the same right edge as the boxes above (400 + 365).
    Edit_Tx_byte = Make_Dump(this, "Edit_Tx_byte", 8, 380, 40);
    Edit_Tx_buf = Make_Dump(this, "Edit_Tx_buf", 52, 380, 713);
    Edit_Rx_byte = Make_Dump(this, "Edit_Rx_byte", 8, 404, 40);
    Edit_Rx_buf = Make_Dump(this, "Edit_Rx_buf", 52, 404, 713);
    Edit_Rx_Error_byte = Make_Dump(this, "Edit_Rx_Error_byte", 8, 428, 40);
    Edit_Rx_Error_buf = Make_Dump(this, "Edit_Rx_Error_buf", 52, 428, 713);

    Hooks_Owner = this;
}

TabSheet_About::~TabSheet_About()
{
    // If a second page was made, destroying the first must not clear the second's pointer.
    if (Hooks_Owner == this)
        Hooks_Owner = nullptr;
}

TabSheet_About* TabSheet_About::Instance() { return Hooks_Owner; }

void TabSheet_About::Show_Branding()
{
    const Settings_Class& s = Settings();
    GroupBox_About_Technic->setVisible(s.Tech_Box_Show != 0);
    GroupBox_About_OstrelAddress->setVisible(s.Firm_Box_Show != 0);
    // A box that is switched off keeps its former texts, which stay hidden with it.
    if (s.Firm_Box_Show) {
        GroupBox_About_OstrelAddress->setTitle(Decode_Text(s.Firm_Box_Name));
        Label_About_Address->setText(Decode_Text(s.Firm_Address));
        Label_About_Phone->setText(Decode_Text(s.Firm_Phone));
        Label_About_eMail->setText(Decode_Text(s.Firm_eMail));
        Label_About_Site->setText(Decode_Text(s.Firm_Site));
    }
    // Only the second label is filled here; Label_About_Technic gets no text from the settings.
    if (s.Tech_Box_Show)
        Label_About_Technic_Email->setText(Decode_Text(s.Tech_Box_Name));
}

} // namespace shell
