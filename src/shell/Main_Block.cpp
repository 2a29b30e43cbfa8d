// Program entry: the windows in their fixed order, the start-up connection step, the message loop.
#include "link/Link_Services.h"
#include "shell/Shell_State.h"
#include "shell/TForm_OstrelGAS.h"
#include "shell/Ui_Windows.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char* argv[])
{
    // Qt needs the application object before any widget is made, so this comes ahead of
    // Create_All_Windows.
    QApplication app(argc, argv);
    shell::State& s = shell::state();
    s.Command_Line_Arg = argc > 1 ? argv[1] : "";
    s.Application_Title = shell::First_Application_Title;
    QCoreApplication::setApplicationName(QString::fromLatin1(shell::First_Application_Title));

    // Set before the windows are created, so a question asked during creation already reaches this
    // box; any answer but Yes returns false.
    shell::Ask_Yes_No_Handler() = [](const std::string& caption, const std::string& question) {
        return QMessageBox::question(nullptr, QString::fromLocal8Bit(caption.c_str()),
                                     QString::fromLocal8Bit(question.c_str())) == QMessageBox::Yes;
    };

    shell::Create_All_Windows();
    if (shell::Errors_Show_Requested(s.Command_Line_Arg))
        comm::Log_TxRx_Error(0, 0, 0, 0);
    // Form_OstrelGAS is dereferenced from here on, so Create_All_Windows must have set it.
    Form_OstrelGAS->Startup_After_Create();
    Form_OstrelGAS->show();
    QObject::connect(&app, &QApplication::lastWindowClosed, &app, &QApplication::quit);
    int rc = app.exec();
    // Comes after the message loop ends but before Destroy_All_Windows, while the form still
    // exists.
    Form_OstrelGAS->FormDestroy();
    shell::Destroy_All_Windows();
    return rc;
}
