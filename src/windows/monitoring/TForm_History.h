#pragma once
// The program's change history: History.ver from the start folder, shown read-only under the
// main window's top-left corner each time the About page asks for it. The file is never written.
#include <QDialog>

#include <functional>
#include <string>

class QPlainTextEdit;

namespace monitoring {

class TForm_History : public QDialog {
    Q_OBJECT
public:
    explicit TForm_History(QWidget* parent = nullptr);
    ~TForm_History() override;

    // Places the window under the main window's top-left corner and loads the file again.
    void Show_History();
    void FormActivate();

    QWidget* Panel_History = nullptr;
    QPlainTextEdit* Memo_History = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
};

// The lines of a history file's bytes, decoded by the language's character set: CRLF, LF and a
// lone CR each end a line; a NUL byte shows as a blank.
QString History_Text(const std::string& bytes);

} // namespace monitoring
