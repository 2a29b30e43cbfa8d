// Look-ups by name through one walk of a window: the same control findChild gives, where a name
// is found at several depths, on several kinds of control, or on a non-widget object first; and
// controls made after a drop are found.
#include "windows/Name_Lookup.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

QWidget* Named(QWidget* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// window
//   panel_a                 (first child: its tree comes before panel_b's own children)
//     deep "Twin" (QLabel)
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

TEST(Name_Lookup, A_Batch_Finds_What_Find_Child_Finds)
{
    Tree t;
    struct Case {
        const char* name;
        QObject* (*expected)(Tree&);
        QObject* (*found)(QWidget*);
    };
    const Case cases[] = {
        {"Twin", [](Tree& x) -> QObject* { return x.twin_label; },
         [](QWidget* w) -> QObject* { return shell::Find_Named<QWidget>(w, "Twin"); }},
        {"Twin", [](Tree& x) -> QObject* { return x.twin_box; },
         [](QWidget* w) -> QObject* { return shell::Find_Named<QCheckBox>(w, "Twin"); }},
        {"Kind", [](Tree& x) -> QObject* { return x.kind_edit; },
         [](QWidget* w) -> QObject* { return shell::Find_Named<QWidget>(w, "Kind"); }},
        {"Top", [](Tree& x) -> QObject* { return x.top; },
         [](QWidget* w) -> QObject* { return shell::Find_Named<QWidget>(w, "Top"); }},
        {"Top", [](Tree& x) -> QObject* { return x.top_box; },
         [](QWidget* w) -> QObject* { return shell::Find_Named<QCheckBox>(w, "Top"); }},
        {"Deepest", [](Tree& x) -> QObject* { return x.deepest; },
         [](QWidget* w) -> QObject* { return shell::Find_Named<QLineEdit>(w, "Deepest"); }},
        {"Deepest", [](Tree&) -> QObject* { return nullptr; },
         [](QWidget* w) -> QObject* { return shell::Find_Named<QCheckBox>(w, "Deepest"); }},
        {"Missing", [](Tree&) -> QObject* { return nullptr; },
         [](QWidget* w) -> QObject* { return shell::Find_Named<QWidget>(w, "Missing"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.found(&t.window), c.expected(t)) << "without a batch";
        shell::Name_Lookup_Batch batch(&t.window);
        EXPECT_EQ(c.found(&t.window), c.expected(t)) << "in a batch";
        shell::Name_Lookup_Batch inner(&t.window);
        EXPECT_EQ(c.found(&t.window), c.expected(t)) << "in a batch inside another";
    }
}

TEST(Name_Lookup, A_Control_Made_After_A_Drop_Is_Found)
{
    Tree t;
    shell::Name_Lookup_Batch batch(&t.window);
    EXPECT_EQ(shell::Find_Named<QWidget>(&t.window, "Late"), nullptr);
    QWidget* late = Named(new QLabel(&t.window), "Late");
    shell::Name_Lookup_Batch::Drop();
    EXPECT_EQ(shell::Find_Named<QWidget>(&t.window, "Late"), late);
    // Another window is not the batch's: it is walked as findChild walks it.
    QWidget other;
    QWidget* own = Named(new QLabel(&other), "Late");
    EXPECT_EQ(shell::Find_Named<QWidget>(&other, "Late"), own);
}

} // namespace
