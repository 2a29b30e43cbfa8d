// A window's table of named controls, taken once: the control findChild gives, where a name is
// found at several depths or on several kinds of control; and after the window changed, no
// control taken down, renamed or moved away, while one made again under its name is found.
#include "windows/shell/Window_Controls.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

QWidget* Named(QWidget* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// window
//   panel_a                 (first child: its tree comes before panel_b's own children)
//     "Twin" (QLabel)
//     inner
//       "Deepest" (QLineEdit)
//   panel_b
//     "Twin" (QCheckBox)    (a direct child of panel_b: findChild meets it after panel_a's tree)
//     "Kind" (QTimer)       (not a widget)
//     "Kind" (QLineEdit)
//   "Top" (QLabel)          (a direct child of the window: found before any grandchild)
//   panel_c
//     "Top" (QCheckBox)
struct Tree {
    QWidget window;
    QWidget* panel_a = new QWidget(&window);
    QWidget* panel_b = new QWidget(&window);
    QWidget* top = Named(new QLabel(&window), "Top");
    QWidget* panel_c = new QWidget(&window);
    QWidget* twin_label = Named(new QLabel(panel_a), "Twin");
    QWidget* inner = new QWidget(panel_a);
    QWidget* deepest = Named(new QLineEdit(inner), "Deepest");
    QWidget* twin_box = Named(new QCheckBox(panel_b), "Twin");
    QTimer* kind_timer = new QTimer(panel_b);
    QWidget* kind_edit = Named(new QLineEdit(panel_b), "Kind");
    QWidget* top_box = Named(new QCheckBox(panel_c), "Top");
    Tree() { kind_timer->setObjectName("Kind"); }
};

TEST(Window_Controls, The_Table_Hands_Out_What_Find_Child_Finds)
{
    Tree t;
    const shell::Window_Controls table(&t.window);
    ASSERT_EQ(shell::Window_Controls::Of(&t.window), &table);
    struct Case {
        const char* name;
        QObject* (*expected)(Tree&);
        QObject* (*found)(QWidget*);
    };
    const Case cases[] = {
        {"Twin", [](Tree& x) -> QObject* { return x.twin_label; },
         [](QWidget* w) -> QObject* { return shell::Find_Control<QWidget>(w, "Twin"); }},
        {"Twin", [](Tree& x) -> QObject* { return x.twin_box; },
         [](QWidget* w) -> QObject* { return shell::Find_Control<QCheckBox>(w, "Twin"); }},
        {"Kind", [](Tree& x) -> QObject* { return x.kind_edit; },
         [](QWidget* w) -> QObject* { return shell::Find_Control<QWidget>(w, "Kind"); }},
        {"Top", [](Tree& x) -> QObject* { return x.top; },
         [](QWidget* w) -> QObject* { return shell::Find_Control<QWidget>(w, "Top"); }},
        {"Top", [](Tree& x) -> QObject* { return x.top_box; },
         [](QWidget* w) -> QObject* { return shell::Find_Control<QCheckBox>(w, "Top"); }},
        {"Deepest", [](Tree& x) -> QObject* { return x.deepest; },
         [](QWidget* w) -> QObject* { return shell::Find_Control<QLineEdit>(w, "Deepest"); }},
        {"Deepest", [](Tree&) -> QObject* { return nullptr; },
         [](QWidget* w) -> QObject* { return shell::Find_Control<QCheckBox>(w, "Deepest"); }},
        {"Missing", [](Tree&) -> QObject* { return nullptr; },
         [](QWidget* w) -> QObject* { return shell::Find_Control<QWidget>(w, "Missing"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.found(&t.window), c.expected(t));
    }
}

TEST(Window_Controls, A_Changed_Window_Gives_No_Stale_Control)
{
    Tree t;
    auto table = std::make_unique<shell::Window_Controls>(&t.window);
    // Taken down: the next of that name.
    delete t.twin_label;
    EXPECT_EQ(shell::Find_Control<QWidget>(&t.window, "Twin"), t.twin_box);
    // Moved to another window: no longer this window's.
    QWidget other;
    t.deepest->setParent(&other);
    EXPECT_EQ(shell::Find_Control<QWidget>(&t.window, "Deepest"), nullptr);
    // Renamed: no longer under its old name.
    t.kind_edit->setObjectName("Renamed");
    EXPECT_EQ(shell::Find_Control<QWidget>(&t.window, "Kind"), nullptr);
    // Made again under a name the table took: found.
    QWidget* again = Named(new QLabel(t.panel_c), "Deepest");
    EXPECT_EQ(shell::Find_Control<QWidget>(&t.window, "Deepest"), again);
    // Made later under a new name: found once its maker adds it.
    QWidget* late = Named(new QLabel(t.panel_c), "Late");
    EXPECT_EQ(shell::Find_Control<QWidget>(&t.window, "Late"), nullptr);
    table->Add(late);
    EXPECT_EQ(shell::Find_Control<QWidget>(&t.window, "Late"), late);
    // A window without a table, or one whose table is gone, is searched.
    QWidget* own = Named(new QLabel(&other), "Late");
    EXPECT_EQ(shell::Window_Controls::Of(&other), nullptr);
    EXPECT_EQ(shell::Find_Control<QWidget>(&other, "Late"), own);
    table.reset();
    EXPECT_EQ(shell::Window_Controls::Of(&t.window), nullptr);
    EXPECT_EQ(shell::Find_Control<QWidget>(&t.window, "Twin"), t.twin_box);
}

} // namespace
