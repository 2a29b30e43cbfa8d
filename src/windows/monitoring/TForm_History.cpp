#include "windows/monitoring/TForm_History.h"
#include "windows/widgets/Main_Window_Ref.h"
#include "windows/widgets/Window_Placement.h"

#include "core/Shell_State.h"
#include "core/Translate.h"
#include "platform/File_System.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QShowEvent>

namespace monitoring {

QString History_Text(const std::string& bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r') {
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            text += '\n';
        } else {
            text += c == '\0' ? ' ' : c;
        }
    }
    // A last line's end starts no empty line.
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    return shell::Decode_Text(text);
}

TForm_History::TForm_History(QWidget* parent) : QDialog(parent)
{
    setObjectName("Form_History");
    setWindowTitle(QStringLiteral("History"));
    // A single border: not sized by the user; above other windows.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setFixedSize(560, 420);
    Panel_History = new QWidget(this);
    Panel_History->setObjectName("Panel_History");
    Panel_History->setGeometry(0, 0, 560, 420);
    Memo_History = new QPlainTextEdit(Panel_History);
    Memo_History->setObjectName("Memo_History");
    Memo_History->setGeometry(4, 4, 552, 412);
    Memo_History->setReadOnly(true);
    Memo_History->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo_History->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo_History->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Centred on the main window when it exists already.
    if (QWidget* main = widgets::Main_Window_Widget()) {
        const QRect m = main->frameGeometry();
        widgets::Place_Window(this, {m.x() + (m.width() - width()) / 2, m.y() + (m.height() - height()) / 2});
    }
}

TForm_History::~TForm_History()
{
}

void TForm_History::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormActivate();
}

void TForm_History::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isVisible() && isActiveWindow())
        FormActivate();
}

void TForm_History::FormActivate()
{
    setWindowTitle(shell::Decode_Text(shell::Translate_Once("Button_About_History_Hint")));
}

void TForm_History::Show_History()
{
    if (QWidget* main = widgets::Main_Window_Widget()) {
        const QRect m = main->frameGeometry();
        widgets::Place_Window(this, {m.x(), m.y() + 30});
    }
    Memo_History->clear();
    const std::string path = platform::Find_File_No_Case(shell::state().Start_Folder, "History.ver");
    std::string bytes;
    if (platform::File_Exists(path) && platform::Read_File(path, bytes))
        Memo_History->setPlainText(History_Text(bytes));
    else
        Memo_History->setPlainText(shell::Decode_Text(shell::Translate_Once("Error_History_File")));
}

} // namespace monitoring
