#include "windows/configuration/SL_View_Pages.h"

#include "windows/configuration/TForm_MiniCFG.h"
#include "windows/configuration/TabSheet_Configuration.h"
#include "core/Translate.h"
#include "windows/widgets/Hint_Switch.h"

#include <QLabel>

namespace configuration {

void Show_SL_Preheating_Texts(TabSheet_Configuration* page, const std::string& caption, const std::string& hint)
{
    if (!page)
        return;
    if (auto* l = qobject_cast<QLabel*>(page->Control("Label_CFG_PG_Preheating_Temp")))
        l->setText(shell::Decode_Text(caption));
    if (QWidget* w = page->Control("Label_CFG_PG_Preheating")) {
        // A control whose tool-tip nothing has switched yet shows none until the hints come on.
        if (!widgets::Show_Hint_Switched(w))
            widgets::Set_Show_Hint(w, false);
        w->setToolTip(shell::Decode_Text(hint));
    }
}

} // namespace configuration
