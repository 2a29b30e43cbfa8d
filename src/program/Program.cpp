#include "program/Program.h"
#include "windows/widgets/Large_Text_Style.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace program {

namespace {
Program* current = nullptr;
} // namespace

bool Polish_On_Show::eventFilter(QObject* watched, QEvent* event)
{
    return event->type() == QEvent::PolishRequest && watched->isWidgetType()
           && !static_cast<QWidget*>(watched)->window()->isVisible();
}

Program::Program()
{
    if (current) {
        std::fputs("program made twice\n", stderr);
        std::abort();
    }
    States.emplace();
    current = this;
    // Under a skin's style sheet a control takes its parent's font once, when it is polished, and
    // keeps it: the scaled panel's fonts would not reach the controls that take theirs from it.
    // With this, a sheet that sets no font leaves fonts to pass down as without one.
    QCoreApplication::setAttribute(Qt::AA_UseStyleSheetPropagationInWidgetStyles);
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(&Polish_On_Show_);
    // The live values of a maximised window are drawn larger than Qt keeps glyph pictures for.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::setStyle(new widgets::Large_Text_Style);
}

Program::~Program()
{
    States.reset();
    current = nullptr;
}

void Program::Renew()
{
    // The old states go first: a layer's state exists once at a time.
    States.reset();
    States.emplace();
}

Program& program()
{
    if (!current) {
        std::fputs("no program made\n", stderr);
        std::abort();
    }
    return *current;
}

Served_Windows& Served() { return program().Served(); }

} // namespace program
