#include "windows/widgets/Hint_Switch.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace widgets {

namespace {

constexpr const char* Show_Hint_Property = "drovan_show_hint";
constexpr const char* Hint_Gate_Property = "drovan_hint_gate";

// Eats the tool-tip of a control whose hints are off.
class Hint_Gate : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        return event->type() == QEvent::ToolTip && !Show_Hint_Of(qobject_cast<QWidget*>(watched));
    }
};

// One filter on the application for the process: it keeps nothing (a control's property says
// whether its hints show), and a control made before a renewal still has it installed.
Hint_Gate* Gate()
{
    static QPointer<Hint_Gate> gate;
    if (!gate)
        gate = new Hint_Gate(qApp);
    return gate;
}

} // namespace

void Set_Show_Hint(QWidget* control, bool on)
{
    if (!control)
        return;
    control->setProperty(Show_Hint_Property, on);
    if (!control->property(Hint_Gate_Property).toBool()) {
        control->installEventFilter(Gate());
        control->setProperty(Hint_Gate_Property, true);
    }
}

bool Show_Hint_Of(const QWidget* control)
{
    if (!control)
        return true;
    const QVariant v = control->property(Show_Hint_Property);
    return !v.isValid() || v.toBool();
}

bool Show_Hint_Switched(const QWidget* control) { return control && control->property(Show_Hint_Property).isValid(); }

} // namespace widgets
