/*
 * Publishes the password dialog through Instance while it lives, and can open it without its "not
 * show" controls.
 */
#include "windows/TForm_PSW.h"

namespace comm {

namespace {
TForm_PSW* Form = nullptr;
} // namespace

TForm_PSW::TForm_PSW(QWidget* parent) : QDialog(parent)
{
    setObjectName("Form_PSW");
    setWindowTitle(QStringLiteral("Password"));
    Form = this;
}

TForm_PSW::~TForm_PSW()
{
    if (Form == this)
        Form = nullptr;
}

TForm_PSW* TForm_PSW::Instance() { return Form; }

void TForm_PSW::Show_Without_Not_Show()
{
    // The controls are looked up by name at each call, and a missing one is skipped.
    for (const char* name : {"CheckBox_PSW_Not_Show", "Label_PSW_Not_Show"})
        if (QWidget* w = findChild<QWidget*>(QString::fromLatin1(name)))
            w->hide();
    show();
    raise();
}

} // namespace comm
