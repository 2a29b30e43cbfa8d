// The live gauges and pictures repaint only the part that changed: after values going back and
// forth, the window's stored picture (what the screen gets) shows the last value, pixel for pixel.
#include "windows/widgets/Backdrop_Label.h"
#include "windows/widgets/Backdrop_Line_Edit.h"
#include "windows/widgets/Large_Text_Style.h"
#include "windows/widgets/Picture_View.h"
#include "windows/shell/Skins.h"
#include "windows/monitoring/TabSheet_General.h"
#include "support/Paint_Count.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleFactory>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The window as the screen has it: painted only where an update reached it.
QImage On_Screen(QWidget& top)
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return QGuiApplication::primaryScreen()->grabWindow(top.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// Where two pictures first differ inside width x height, as "x,y"; empty when they agree.
std::string First_Difference(const QImage& a, const QImage& b, int width, int height)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return std::to_string(x) + "," + std::to_string(y);
    return {};
}

// A gauge 102 pixels wide: a grey frame around 100 inner columns, x 1 to 100; with a maximum of 100
// a position of n fills columns 1 to n.
TEST(Inject_Gauge, The_Bar_Shows_The_Last_Position_After_Going_Back_And_Forth)
{
    QWidget top;
    top.resize(120, 40);
    auto* g = new monitoring::Inject_Gauge(&top);
    g->setGeometry(5, 5, 102, 20);
    g->Set_Max(100);
    g->Set_Bar_Color(Qt::blue);
    top.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
    On_Screen(top);

    const struct {
        const char* name;
        std::vector<int32_t> positions;
        int last_blue;  // the bar's last column; 0 for no bar
    } cases[] = {
        {"up and back down", {30, 70, 30}, 30},
        {"down and back up", {70, 10, 70}, 70},
        {"to nothing and back", {45, 0, 45}, 45},
        {"past the maximum and back", {100, 250, 5}, 5},
        {"a step of one column", {50, 51, 50}, 50},
        {"to nothing", {60, 0}, 0},
    };
    for (const auto& c : cases) {
        for (int32_t p : c.positions) {
            g->Set_Position(p);
            On_Screen(top);
        }
        const QImage shot = On_Screen(top);
        for (int x = 1; x <= 100; ++x)
            for (int y : {1, 10, 18}) {
                const QColor want = x <= c.last_blue ? QColor(Qt::blue) : QColor(Qt::white);
                ASSERT_EQ(shot.pixelColor(5 + x, 5 + y), want) << c.name << " x " << x << " y " << y;
            }
        EXPECT_EQ(shot.pixelColor(5, 15), QColor(Qt::gray)) << c.name;
        EXPECT_EQ(shot.pixelColor(5 + 101, 15), QColor(Qt::gray)) << c.name;
    }
}

// A picture of the view's own size, changed in a few places and back: the screen shows the last,
// also when the drawing says what changed, since the picture shown or since another one.
TEST(Picture_View, The_Screen_Shows_The_Last_Picture_After_Going_Back_And_Forth)
{
    QWidget top;
    top.resize(80, 50);
    auto* v = new widgets::Picture_View("Image_Test", &top);
    v->setGeometry(10, 5, 60, 40);
    top.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));

    auto picture = [](QRgb back, QRect mark, QRgb color) {
        QImage i(60, 40, QImage::Format_RGB32);
        i.fill(back);
        for (int y = mark.top(); y <= mark.bottom(); ++y)
            for (int x = mark.left(); x <= mark.right(); ++x)
                i.setPixel(x, y, color);
        return i;
    };
    const QImage a = picture(0xFFFFFF, QRect(5, 5, 6, 30), 0x0000FF);
    const QImage b = picture(0xFFFFFF, QRect(40, 5, 6, 30), 0x0000FF);
    const QImage corner = picture(0xFFFFFF, QRect(59, 39, 1, 1), 0xFF0000);
    const QImage all_red = picture(0xFF0000, QRect(0, 0, 1, 1), 0xFF0000);
    // A picture, and what its drawing says changed since which picture (none: nothing said).
    struct Step {
        const QImage* picture;
        QRect changed = {};
        const QImage* since = nullptr;
    };
    const QRect both_marks(5, 5, 41, 30);
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"a mark moved and back", {{&a}, {&b}, {&a}}},
        {"the same picture twice", {{&b}, {&b}}},
        {"one corner pixel and back", {{&a}, {&corner}, {&a}}},
        {"everything and back", {{&corner}, {&all_red}, {&corner}}},
        {"told what changed since the picture shown", {{&a}, {&b, both_marks, &a}, {&a, both_marks, &b}}},
        {"told what changed since a picture not shown", {{&a}, {&corner}, {&b, QRect(40, 5, 6, 30), &a}}},
    };
    for (const auto& c : cases) {
        for (const Step& s : c.steps) {
            if (s.since)
                v->Set_Picture(*s.picture, s.changed, s.since->cacheKey());
            else
                v->Set_Picture(*s.picture);
            On_Screen(top);
        }
        const QImage& want = *c.steps.back().picture;
        const QImage shot = On_Screen(top);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x)
                ASSERT_EQ(shot.pixel(10 + x, 5 + y), want.pixel(x, y)) << c.name << " at " << x << "," << y;
    }
}

// A window as the pages have it: a tab widget, a page, a raised frame and a sunken value label in it.
struct Value_Window {
    QWidget top;
    QFrame* frame;
    QLabel* label;
    explicit Value_Window(QLabel* l)
    {
        top.resize(200, 120);
        auto* tabs = new QTabWidget(&top);
        tabs->setGeometry(0, 0, 200, 120);
        auto* page = new QWidget;
        tabs->addTab(page, "General");
        frame = new QFrame(page);
        frame->setObjectName("Under");
        frame->setFrameShape(QFrame::Panel);
        frame->setFrameShadow(QFrame::Raised);
        frame->setGeometry(10, 10, 150, 60);
        label = l;
        label->setParent(frame);
        label->setGeometry(4, 8, 140, 44);
        label->setAlignment(Qt::AlignCenter);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        QFont f = label->font();
        f.setPixelSize(24);
        label->setFont(f);
        top.show();
    }
};

// The value label painting itself from what lies under it shows, after every change reached the
// screen piecemeal, the same pixels as a see-through label beside it, with and without a skin's
// sheet, after its fill going on and off and after the colour under it changing.
TEST(Backdrop_Label, Shows_What_A_See_Through_Label_Shows)
{
    const char* sheets[] = {
        "",
        "QTabWidget::pane { border: 1px solid #9fbcdc; background-color: #eef4fb; } QLabel { color: #1b3a5c; }",
        "QTabWidget::pane { background-color: #eef8f2; } QFrame#Under { background-color: #f5fbf7; }",
    };
    using Step = std::function<void(Value_Window&)>;
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"values back and forth",
         {[](Value_Window& w) { w.label->setText("0.88"); }, [](Value_Window& w) { w.label->setText("1.02"); },
          [](Value_Window& w) { w.label->setText("0.88"); }}},
        {"the fill on and off",
         {[](Value_Window& w) {
              QPalette p = w.label->palette();
              p.setColor(QPalette::Window, Qt::white);
              w.label->setPalette(p);
              w.label->setAutoFillBackground(true);
              w.label->setText("2.40");
          },
          [](Value_Window& w) { w.label->setAutoFillBackground(false); }}},
        {"the colour under it changed",
         {[](Value_Window& w) { w.label->setText("13.80"); },
          [](Value_Window& w) {
              QPalette p = w.frame->palette();
              p.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0x00));
              w.frame->setPalette(p);
              w.frame->setAutoFillBackground(true);
          },
          [](Value_Window& w) { w.label->setText("13.90"); }}},
        {"an empty text", {[](Value_Window& w) { w.label->setText("9.99"); }, [](Value_Window& w) { w.label->clear(); }}},
    };
    for (const char* sheet : sheets)
        for (const auto& c : cases) {
            qApp->setStyleSheet(sheet);
            Value_Window own(new widgets::Backdrop_Label), plain(new QLabel);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&own.top));
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain.top));
            for (const Step& step : c.steps)
                for (Value_Window* w : {&own, &plain}) {
                    step(*w);
                    On_Screen(w->top);
                }
            const QImage a = On_Screen(own.top), b = On_Screen(plain.top);
            ASSERT_EQ(First_Difference(a, b, 200, 120), "") << c.name << " sheet \"" << sheet << "\"";
        }
    qApp->setStyleSheet(QString());
}

// The oscilloscope page's value boxes: a tab widget, a page, a captioned group and a read-only box
// in it, its text on the right.
struct Box_Window {
    QWidget top;
    QTabWidget* tabs;
    QGroupBox* group;
    QLineEdit* box;
    explicit Box_Window(QLineEdit* b)
    {
        top.resize(220, 110);
        tabs = new QTabWidget(&top);
        tabs->setGeometry(0, 0, 220, 110);
        auto* page = new QWidget;
        tabs->addTab(page, "Oscilloscope");
        group = new QGroupBox("Pressure", page);
        group->setObjectName("GroupBox_Test");
        group->setGeometry(6, 6, 177, 64);
        box = b;
        box->setParent(group);
        box->setObjectName("Edit_Test");
        box->setGeometry(6, 36, 85, 20);
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
        top.show();
    }
};

using test_support::Paint_Count;

QString Skin(const char* name) { return shell::Skin_Style_Sheet(name).Text; }

// The value box painting its parents' kept picture under itself shows, after every change reached
// the screen piecemeal, the same pixels as a plain box beside it: without a skin and under both.
TEST(Backdrop_Line_Edit, Shows_What_A_Plain_Box_Shows)
{
    const QString sheets[] = {QString(), Skin(shell::Skin_Air), Skin(shell::Skin_Mint)};
    using Step = std::function<void(Box_Window&)>;
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"values back and forth",
         {[](Box_Window& w) { w.box->setText("1.05"); }, [](Box_Window& w) { w.box->setText("12.40"); },
          [](Box_Window& w) { w.box->setText("1.05"); }}},
        {"the text colour set as the colour scheme does",
         {[](Box_Window& w) {
              QPalette p = w.box->palette();
              p.setColor(QPalette::Text, QColor(0x00, 0x80, 0x00));
              w.box->setPalette(p);
              w.box->setStyleSheet("#Edit_Test { color: #008000; }");
              w.box->setText("2.10");
          }}},
        {"the group's colour changed under it",
         {[](Box_Window& w) { w.box->setText("0.95"); },
          [](Box_Window& w) {
              QPalette p = w.group->palette();
              p.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0x00));
              w.group->setPalette(p);
              w.group->setAutoFillBackground(true);
          },
          [](Box_Window& w) { w.box->setText("0.96"); }}},
        {"the group disabled and enabled",
         {[](Box_Window& w) { w.group->setEnabled(false); }, [](Box_Window& w) { w.box->setText("7"); },
          [](Box_Window& w) { w.group->setEnabled(true); }}},
        {"moved in its group", {[](Box_Window& w) { w.box->move(60, 30); }, [](Box_Window& w) { w.box->setText("3"); }}},
        {"an empty text", {[](Box_Window& w) { w.box->setText("800"); }, [](Box_Window& w) { w.box->clear(); }}},
        {"a text wider than the box and back",
         {[](Box_Window& w) { w.box->setText("1234567890.123456"); }, [](Box_Window& w) { w.box->setText("-0,25"); }}},
        {"selected, then a new value",
         {[](Box_Window& w) { w.box->setText("5.5"); }, [](Box_Window& w) { w.box->selectAll(); },
          [](Box_Window& w) { w.box->setText("6.75"); }}},
        {"the maximised window's large font under a value shown before",
         {[](Box_Window& w) { w.box->setText("1045"); },
          [](Box_Window& w) {
              QFont f = w.box->font();
              f.setPixelSize(27);
              w.box->setFont(f);
              w.box->setGeometry(6, 20, 150, 40);
          },
          [](Box_Window& w) { w.box->setText("98.6"); }, [](Box_Window& w) { w.box->setText("1045"); }}},
        {"left and top, then centred and at the bottom",
         {[](Box_Window& w) { w.box->setAlignment(Qt::AlignLeft | Qt::AlignTop); },
          [](Box_Window& w) { w.box->setText("17"); },
          [](Box_Window& w) { w.box->setAlignment(Qt::AlignHCenter | Qt::AlignBottom); },
          [](Box_Window& w) { w.box->setText("171"); }}},
        {"text margins", {[](Box_Window& w) { w.box->setTextMargins(3, 2, 7, 1); }, [](Box_Window& w) { w.box->setText("42"); }}},
        {"the frame taken away and given back",
         {[](Box_Window& w) { w.box->setText("4.5"); }, [](Box_Window& w) { w.box->setFrame(false); },
          [](Box_Window& w) { w.box->setText("4.75"); }, [](Box_Window& w) { w.box->setFrame(true); },
          [](Box_Window& w) { w.box->setText("4.5"); }}},
        {"a clear button",
         {[](Box_Window& w) { w.box->setText("9"); }, [](Box_Window& w) { w.box->setClearButtonEnabled(true); },
          [](Box_Window& w) { w.box->setText("10"); }}},
        {"a placeholder while empty",
         {[](Box_Window& w) { w.box->setPlaceholderText("none"); }, [](Box_Window& w) { w.box->setText("3"); },
          [](Box_Window& w) { w.box->clear(); }}},
    };
    for (const QString& sheet : sheets)
        for (const auto& c : cases) {
            qApp->setStyleSheet(sheet);
            Box_Window own(new widgets::Backdrop_Line_Edit), plain(new QLineEdit);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&own.top));
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain.top));
            for (const Step& step : c.steps)
                for (Box_Window* w : {&own, &plain}) {
                    step(*w);
                    On_Screen(w->top);
                }
            const QImage a = On_Screen(own.top), b = On_Screen(plain.top);
            ASSERT_EQ(First_Difference(a, b, 220, 110), "") << c.name << " sheet " << sheet.left(12).toStdString();
        }
    qApp->setStyleSheet(QString());
}

// A new value repaints the box alone: the group and the tab widget under its corners are not
// painted again, with or without a skin; and only its text is painted, over the panel kept from
// the first paint.
TEST(Backdrop_Line_Edit, A_New_Value_Repaints_The_Box_Alone)
{
    for (const QString& sheet : {QString(), Skin(shell::Skin_Air), Skin(shell::Skin_Mint)}) {
        qApp->setStyleSheet(sheet);
        auto* own = new widgets::Backdrop_Line_Edit;
        Box_Window w(own);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.top));
        w.box->setText("800");
        On_Screen(w.top);
        Paint_Count paints;
        for (QObject* o : {static_cast<QObject*>(w.box), static_cast<QObject*>(w.group), static_cast<QObject*>(w.tabs)})
            o->installEventFilter(&paints);
        const int whole = own->Whole_Paints;
        for (const char* text : {"810", "1200", "790"}) {
            w.box->setText(text);
            On_Screen(w.top);
        }
        EXPECT_EQ(paints.count[w.box], 3) << sheet.left(12).toStdString();
        EXPECT_EQ(paints.count[w.group], 0) << sheet.left(12).toStdString();
        EXPECT_EQ(paints.count[w.tabs], 0) << sheet.left(12).toStdString();
        EXPECT_EQ(own->Whole_Paints, whole) << sheet.left(12).toStdString();
    }
    qApp->setStyleSheet(QString());
}

// What the frames of the controls painted with it cost: the shaped frames drawn.
class Frame_Count : public QProxyStyle {
public:
    Frame_Count() : QProxyStyle(QStyleFactory::create("Fusion")) {}
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        frames += element == CE_ShapedFrame;
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    mutable int frames = 0;
};

// A new value repaints inside the label's frame, which the screen keeps: the frame is not drawn
// again, with or without a skin; a change of the whole label draws it.
TEST(Backdrop_Label, A_New_Value_Leaves_The_Frame_Alone)
{
    for (const QString& sheet : {QString(), Skin(shell::Skin_Air)}) {
        qApp->setStyleSheet(sheet);
        auto* count = new Frame_Count;
        widgets::Large_Text_Style style;
        style.setBaseStyle(count);
        Value_Window w(new widgets::Backdrop_Label);
        w.label->setStyle(&style);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.top));
        w.label->setText("0.88");
        On_Screen(w.top);
        count->frames = 0;
        for (const char* text : {"1.02", "13.80", "0.9"}) {
            w.label->setText(text);
            On_Screen(w.top);
        }
        EXPECT_EQ(count->frames, 0) << sheet.left(12).toStdString();
        w.label->setEnabled(false);
        On_Screen(w.top);
        EXPECT_EQ(count->frames, 1) << sheet.left(12).toStdString();
    }
    qApp->setStyleSheet(QString());
}

// A press finds the character under it as in a plain box, whatever values were shown since the
// box last painted itself whole: for each skin, a box showing "12.40" after "1.05" is clicked at
// several places and its cursor compared with the plain box's.
TEST(Backdrop_Line_Edit, A_Press_Finds_The_Character_A_Plain_Box_Finds)
{
    const int places[] = {4, 40, 60, 70, 76, 80};
    for (const QString& sheet : {QString(), Skin(shell::Skin_Air), Skin(shell::Skin_Mint)}) {
        qApp->setStyleSheet(sheet);
        Box_Window own(new widgets::Backdrop_Line_Edit), plain(new QLineEdit);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&own.top));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain.top));
        for (int x : places) {
            for (Box_Window* w : {&own, &plain})
                for (const char* text : {"1.05", "12.40"}) {
                    w->box->setText(text);
                    On_Screen(w->top);
                }
            QTest::mouseClick(own.box, Qt::LeftButton, {}, QPoint(x, 10));
            QTest::mouseClick(plain.box, Qt::LeftButton, {}, QPoint(x, 10));
            EXPECT_EQ(own.box->cursorPosition(), plain.box->cursorPosition()) << "x " << x << " sheet " << sheet.left(12).toStdString();
        }
    }
    qApp->setStyleSheet(QString());
}

// A checkable button on a page of a tab widget, as the General page has its "A".
struct Button_Window {
    QWidget top;
    QWidget* page;
    QPushButton* button;
    explicit Button_Window(QPushButton* b)
    {
        top.resize(120, 80);
        auto* tabs = new QTabWidget(&top);
        tabs->setGeometry(0, 0, 120, 80);
        page = new QWidget;
        page->setObjectName("Page");
        tabs->addTab(page, "General");
        button = b;
        button->setParent(page);
        button->setGeometry(10, 10, 40, 26);
        button->setCheckable(true);
        top.show();
    }
};

// The button painting itself from what lies under it shows, after its caption blinking, going
// down and up and the page's colour changing, the same pixels as a plain button beside it, with
// and without a skin's sheet (one with round corners, where the page shows through).
TEST(Backdrop_Button, Shows_What_A_Plain_Button_Shows)
{
    const char* sheets[] = {
        "",
        "QTabWidget::pane { border: 1px solid #9fbcdc; background-color: #eef4fb; }",
        "QWidget#Page { background-color: #eef8f2; } "
        "QPushButton { border: 2px solid #3a6f4f; border-radius: 7px; background-color: #cfe8d8; } "
        "QPushButton:checked { background-color: #7fbf97; }",
    };
    using Step = std::function<void(Button_Window&)>;
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"the caption blinking",
         {[](Button_Window& w) { w.button->setText("A"); }, [](Button_Window& w) { w.button->setText(""); },
          [](Button_Window& w) { w.button->setText("A"); }, [](Button_Window& w) { w.button->setText(""); }}},
        {"down and up", {[](Button_Window& w) { w.button->setChecked(true); }, [](Button_Window& w) { w.button->setText(""); },
                         [](Button_Window& w) { w.button->setChecked(false); }}},
        {"the colour under it changed",
         {[](Button_Window& w) { w.button->setText(""); },
          [](Button_Window& w) {
              QPalette p = w.page->palette();
              p.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0x00));
              w.page->setPalette(p);
              w.page->setAutoFillBackground(true);
          },
          [](Button_Window& w) { w.button->setText("A"); }}},
    };
    for (const char* sheet : sheets)
        for (const auto& c : cases) {
            qApp->setStyleSheet(sheet);
            Button_Window own(new widgets::Backdrop_Button("A")), plain(new QPushButton("A"));
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&own.top));
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain.top));
            ASSERT_TRUE(own.button->testAttribute(Qt::WA_OpaquePaintEvent) ||
                        own.button->testAttribute(Qt::WA_StyledBackground));
            for (const Step& step : c.steps)
                for (Button_Window* w : {&own, &plain}) {
                    step(*w);
                    On_Screen(w->top);
                }
            const QImage a = On_Screen(own.top), b = On_Screen(plain.top);
            ASSERT_EQ(First_Difference(a, b, 120, 80), "") << c.name << " sheet \"" << sheet << "\"";
        }
    qApp->setStyleSheet(QString());
}

// Two frames side by side; in the left one a label and an inner frame with a second label in it.
struct Two_Frames {
    QWidget top;
    QFrame *left, *right, *inner;
    QLabel *first, *second;
    explicit Two_Frames(const std::function<QLabel*()>& make)
    {
        top.resize(200, 100);
        left = new QFrame(&top);
        left->setGeometry(5, 5, 90, 90);
        right = new QFrame(&top);
        right->setGeometry(105, 5, 90, 90);
        inner = new QFrame(left);
        inner->setGeometry(5, 45, 80, 40);
        first = make();
        first->setParent(left);
        first->setGeometry(5, 5, 80, 30);
        second = make();
        second->setParent(inner);
        second->setGeometry(5, 5, 70, 30);
        for (QLabel* l : {first, second}) {
            l->setFrameShape(QFrame::Panel);
            l->setFrameShadow(QFrame::Sunken);
            l->setText("4.20");
        }
        top.show();
    }
};

void Fill(QWidget* w, QColor color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, color);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Labels under the same parents follow what those parents show after one of them went away, after
// one moved to another parent and after a parent of theirs moved.
TEST(Backdrop_Label, Labels_Follow_Their_Parents_After_Going_Away_Or_Moving)
{
    using Step = std::function<void(Two_Frames&)>;
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"a label gone, then the colour under the other",
         {[](Two_Frames& w) { delete w.second; }, [](Two_Frames& w) { Fill(w.left, Qt::yellow); }}},
        {"a label moved to the other frame, then that frame's colour",
         {[](Two_Frames& w) {
              w.first->setParent(w.right);
              w.first->setGeometry(5, 5, 80, 30);
              w.first->show();
          },
          [](Two_Frames& w) { Fill(w.right, Qt::yellow); }, [](Two_Frames& w) { Fill(w.left, Qt::cyan); }}},
        {"the inner frame moved to the other frame, then that frame's colour",
         {[](Two_Frames& w) {
              w.inner->setParent(w.right);
              w.inner->setGeometry(5, 45, 80, 40);
              w.inner->show();
          },
          [](Two_Frames& w) { Fill(w.right, Qt::yellow); }, [](Two_Frames& w) { Fill(w.left, Qt::cyan); }}},
        {"the colour of the window under both",
         {[](Two_Frames& w) { Fill(&w.top, Qt::green); }, [](Two_Frames& w) { w.first->setText("4.30"); }}},
    };
    for (const auto& c : cases) {
        Two_Frames own([] { return new widgets::Backdrop_Label; }), plain([] { return new QLabel; });
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&own.top));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain.top));
        On_Screen(own.top);
        On_Screen(plain.top);
        for (const Step& step : c.steps)
            for (Two_Frames* w : {&own, &plain}) {
                step(*w);
                On_Screen(w->top);
            }
        const QImage a = On_Screen(own.top), b = On_Screen(plain.top);
        ASSERT_EQ(First_Difference(a, b, 200, 100), "") << c.name;
    }
}

// Values larger than Qt keeps glyph pictures for come from the program's own glyph pictures: they
// show what Qt's outline fill shows, but for a few edge pixels where two glyphs meet, in every
// alignment, in a rectangle too small for them, in any colour and under a skin.
TEST(Large_Text_Style, Large_Values_Show_What_Qt_Shows)
{
    std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
    auto* app_style = dynamic_cast<widgets::Large_Text_Style*>(QApplication::style());
    ASSERT_NE(app_style, nullptr) << "the program sets its style";
    const char* sheets[] = {"", "Air"};
    const int sizes[] = {40, 64, 65, 72, 90};
    const char* texts[] = {"0.88", "13.80", "-5", "850", "AB x"};
    const int aligns[] = {int(Qt::AlignCenter), int(Qt::AlignLeft | Qt::AlignVCenter),
                          int(Qt::AlignRight | Qt::AlignBottom), int(Qt::AlignTop | Qt::AlignHCenter)};
    // The last is smaller than the larger texts: they are cut at its edges.
    const QSize geometries[] = {{300, 120}, {301, 97}, {110, 50}};
    const QColor colors[] = {Qt::black, QColor(0xC0, 0x10, 0x20)};
    const std::size_t before = app_style->Glyphs().Pictures();
    for (const char* sheet : sheets) {
        qApp->setStyleSheet(*sheet ? Skin(sheet) : QString());
        for (int px : sizes)
            for (bool bold : {false, true})
                for (const char* text : texts)
                    for (int align : aligns)
                        for (QSize size : geometries) {
                            QLabel own(text), plain(text);
                            plain.setStyle(fusion.get());
                            for (QLabel* l : {&own, &plain}) {
                                QFont f = l->font();
                                f.setPixelSize(px);
                                f.setBold(bold);
                                l->setFont(f);
                                QPalette pal = l->palette();
                                pal.setColor(QPalette::WindowText, colors[(px + int(bold)) % 2]);
                                l->setPalette(pal);
                                l->setAlignment(Qt::Alignment(align));
                                l->resize(size);
                                l->setFrameShape(QFrame::Panel);
                                l->setFrameShadow(QFrame::Sunken);
                            }
                            const QImage a = own.grab().toImage().convertToFormat(QImage::Format_RGB32);
                            const QImage b = plain.grab().toImage().convertToFormat(QImage::Format_RGB32);
                            ASSERT_EQ(a.size(), b.size());
                            int differ = 0, worst = 0;
                            for (int y = 0; y < a.height(); ++y)
                                for (int x = 0; x < a.width(); ++x) {
                                    const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                                    const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                                            std::abs(qBlue(p) - qBlue(q))});
                                    differ += d > 0;
                                    worst = std::max(worst, d);
                                }
                            EXPECT_TRUE(differ <= 20 && worst <= 8)
                                << differ << " pixels differ, by up to " << worst << ": \"" << text << "\" at " << px
                                << " px" << (bold ? " bold" : "") << ", alignment " << align << ", " << size.width()
                                << "x" << size.height() << (*sheet ? " under a skin" : "");
                        }
    }
    qApp->setStyleSheet(QString());
    EXPECT_GT(app_style->Glyphs().Pictures(), before) << "the large texts were drawn from glyph pictures";
}

} // namespace
