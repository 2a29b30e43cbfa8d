#pragma once
// The port search window: a waiting panel with the turning wheel while no port exists, else the
// port being tried with its number, the listed ports and the progress through the try list. It
// draws what the search keeps in its view and tells the search when it is shown or closed.
#include <QDialog>
#include <QPointer>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QFrame;

namespace comm {

class Port_Search;

class TForm_Port : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Port(QWidget* parent = nullptr);
    ~TForm_Port() override;

    // The search this window shows; its view is drawn at every change.
    void Bind(Port_Search* search);
    void Show_View();
    void FormActivate();
    void Set_Port_Window_Captions();

    QFrame* Panel_Port_Search = nullptr;
    QLabel* Label_Port_Search = nullptr;
    QLabel* Image_Port_Wait = nullptr;
    QFrame* Panel_Port = nullptr;
    QLabel* Label_Port_Name = nullptr;
    QLabel* Label_Port_Quantity = nullptr;
    QLabel* Label_Port_Number = nullptr;
    QLabel* Panel_Port_Name = nullptr;
    QLabel* Panel_Port_Quantity = nullptr;
    QPlainTextEdit* Memo_Ports_Name = nullptr;
    QProgressBar* ProgressBar_Port = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The search belongs to the program, which a renewal replaces under a window that stays.
    QPointer<Port_Search> Search_;
};

} // namespace comm
