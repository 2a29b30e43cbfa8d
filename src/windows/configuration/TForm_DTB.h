#pragma once
#include <QDialog>

#include <string>

class QLabel;
class QPushButton;
class QTreeWidget;
class QWidget;

namespace configuration {

// Clients database: every car file of the configuration folder as a row of its number and record,
// rebuilt at every activation; a row is loaded by double-click or the Load button.
class TForm_DTB : public QDialog {
    Q_OBJECT
public:
    explicit TForm_DTB(QWidget* parent = nullptr);
    ~TForm_DTB() override;

    void FormActivate();
    void Button_DTB_LoadClick();
    void ListView_DTBDblClick();
    void ListView_DTBColumnClick(int column);
    void ListView_DTBSelectItem();
    // The window's texts in the current language (the language file loaded for the while).
    void DTB_Translate();
    void DTB_Apply_Texts();

    QWidget* Panel_DTB = nullptr;
    QTreeWidget* ListView_DTB = nullptr;
    QLabel* Label_DTB_Comments = nullptr;
    QLabel* Label_DTB_Comment = nullptr;
    QPushButton* Button_DTB_Load = nullptr;

protected:
    bool event(QEvent* e) override;

private:
    // The list's rows from the clients list, in its order.
    void Fill_List();
};

} // namespace configuration
