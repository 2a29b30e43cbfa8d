#include "windows/shell/File_Dialogs.h"

#include "core/Translate.h"
#include "windows/Windows_Layer_State.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QThread>
#include <QTimer>

namespace shell {

namespace {

// The window a box or dialog belongs to, so that it opens above it. Right after a box closes the
// window manager has not yet given the focus back and no window is active: a dialog that follows
// at once (the save dialog after "No" to the overwrite question) belongs to the window the box was
// over. Without an owner it would open under a window that stays on top, the new-car wizard.
QWidget* Dialog_Parent()
{
    QPointer<QWidget>& last = windows::windows_layer().Last_Dialog_Parent;
    QWidget* w = QApplication::activeModalWidget();
    if (!w)
        w = QApplication::activeWindow();
    if (!w && last && last->isVisible())
        w = last;
    if (w)
        last = w;
    return w;
}

} // namespace

std::unique_ptr<QFileDialog> Make_File_Dialog(const File_Choice& choice, QWidget* parent)
{
    auto dialog = std::make_unique<QFileDialog>(parent);
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setAcceptMode(choice.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(choice.Save || !choice.Existing_Only ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, !choice.Confirm_Overwrite);
    if (!choice.Filter.empty())
        dialog->setNameFilter(QString::fromLocal8Bit(choice.Filter.c_str()));
    if (!choice.Default_Suffix.empty())
        dialog->setDefaultSuffix(QString::fromLocal8Bit(choice.Default_Suffix.c_str()));
    if (!choice.Folder.empty())
        dialog->setDirectory(QString::fromLocal8Bit(choice.Folder.c_str()));
    if (!choice.File_Name.empty())
        dialog->selectFile(QString::fromLocal8Bit(choice.File_Name.c_str()));
    return dialog;
}

std::string Run_File_Dialog(const File_Choice& choice)
{
    std::unique_ptr<QFileDialog> dialog = Make_File_Dialog(choice, Dialog_Parent());
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    return dialog->selectedFiles().front().toLocal8Bit().toStdString();
}

Yes_No_Cancel Run_Yes_No_Cancel_Box(const std::string& caption, const std::string& question)
{
    const auto answer = QMessageBox::question(Dialog_Parent(), QString::fromLocal8Bit(caption.c_str()),
                                              Decode_Text(question),
                                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                              QMessageBox::Cancel);
    if (answer == QMessageBox::Yes)
        return Yes_No_Cancel::Yes;
    if (answer == QMessageBox::No)
        return Yes_No_Cancel::No;
    return Yes_No_Cancel::Cancel;
}

bool Run_Yes_No_Box(const std::string& caption, const std::string& question)
{
    return QMessageBox::question(Dialog_Parent(), QString::fromLocal8Bit(caption.c_str()),
                                 Decode_Text(question)) == QMessageBox::Yes;
}

void Run_Warning_Box(const std::string& text)
{
    // Decoded now, in the code page of the language the text was asked in.
    auto show = [text = Decode_Text(text)] {
        QMessageBox box(QMessageBox::Warning, QApplication::applicationName(), text, QMessageBox::Ok,
                        Dialog_Parent());
        box.exec();
    };
    if (QThread::currentThread()->loopLevel() > 0)
        QTimer::singleShot(0, show);
    else
        show();
}

} // namespace shell
