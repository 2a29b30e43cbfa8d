#include "windows/widgets/Main_Window_Ref.h"

#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace widgets {

namespace {

QPointer<QWidget>& Main()
{
    static QPointer<QWidget> main;
    return main;
}

} // namespace

QWidget* Main_Window_Widget() { return Main().data(); }

void Set_Main_Window_Widget(QWidget* main) { Main() = main; }

void Keep_Above_Main_Window(QWidget* window)
{
    QWidget* main = Main_Window_Widget();
    if (!window || !main || main == window->window() || !main->windowHandle())
        return;
    window->winId();
    window->windowHandle()->setTransientParent(main->windowHandle());
}

} // namespace widgets
