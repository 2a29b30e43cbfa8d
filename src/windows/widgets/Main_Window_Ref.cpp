#include "windows/widgets/Main_Window_Ref.h"

#include <QPointer>
#include <QWidget>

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

} // namespace widgets
