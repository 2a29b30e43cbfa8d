#include "program/Stop_Signals.h"

#include "program/TForm_OstrelGAS.h"
#include "program/Window_Set.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace shell {

namespace {

int Pipe[2] = {-1, -1};

extern "C" void On_Stop_Signal(int)
{
    const int saved = errno;
    const char byte = 1;
    // Async-signal-safe: a full pipe already holds a request.
    [[maybe_unused]] const ssize_t n = ::write(Pipe[1], &byte, 1);
    errno = saved;
}

constexpr int Retry_Ms = 50;

// A box open (a start-up warning, a question) is dismissed first, and the start-up runs on until
// the main window shows: its close is the one way out that saves the settings.
void Close_Main_Window()
{
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        QTimer::singleShot(Retry_Ms, Close_Main_Window);
        return;
    }
    TForm_OstrelGAS* main = program::Main_Window();
    if (!main || !main->isVisible()) {
        QTimer::singleShot(Retry_Ms, Close_Main_Window);
        return;
    }
    main->close();
}

void Stop_Requested()
{
    char bytes[16];
    while (::read(Pipe[0], bytes, sizeof bytes) > 0) {
    }
    Close_Main_Window();
}

} // namespace

void Install_Stop_Signals()
{
    if (Pipe[0] >= 0 || ::pipe2(Pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(Pipe[0], QSocketNotifier::Read, QApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { Stop_Requested(); });
    struct sigaction sa {};
    sa.sa_handler = On_Stop_Signal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
}

} // namespace shell
