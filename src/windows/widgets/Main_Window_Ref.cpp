/*
 * One function-local pointer, filled by the setter, serves both the getter and the stacking call.
 */
#include "windows/widgets/Main_Window_Ref.h"
#include "windows/widgets/Window_Placement.h"

#include <QPointer>
#include <QWidget>

namespace widgets {

namespace {

QPointer<QWidget>& Main()
{
    // QPointer turns null by itself when the widget is destroyed, so it never dangles.
    static QPointer<QWidget> main;
    return main;
}

} // namespace

QWidget* Main_Window_Widget() { return Main().data(); }

void Set_Main_Window_Widget(QWidget* main) { Main() = main; }

void Keep_Above_Main_Window(QWidget* window) { Keep_Above(window, Main_Window_Widget()); }

} // namespace widgets
