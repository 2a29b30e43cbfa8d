/*
 * Shows the injection-by-RPM map as a grid with axis buttons, an edit box, a range label and size
 * editors, and passes the user's clicks and keys to the calibration functions. The map itself is
 * shared state in calibration::depend_map(): the model reads counts and texts straight from it,
 * and the panel registers itself as depend_view(). A change of size runs through Set_Size, which
 * rebuilds the buttons, then lays out, fits the fonts and refills the texts, in that order. Some
 * widgets can be lent to another window, and while they are, Layout leaves their position alone.
 */
#include "windows/configuration/Depend_Panel.h"
#include "windows/widgets/Font_Fit.h"
#include "windows/widgets/Widget_Factory.h"

#include "core/Color_Slots.h"
#include "core/Translate.h"
#include "link/Live_Data.h"
#include "model/Calibration_Run_State.h"
#include "model/Configuration_State.h"
#include "model/RPM_Depend_Map.h"
#include "tools/Tools_Events.h"
#include "platform/Win_Color.h"
#include "tools/configuration/CFG_Editors.h"
#include "tools/configuration/CFG_Handlers.h"
#include "windows/configuration/TabSheet_Configuration.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>

#include <algorithm>

namespace configuration {


namespace {

// Windows virtual-key numbers, the form in which the key handlers take a key; eventFilter
// translates Qt's key values into them.
constexpr int VK_Return = 13, VK_Escape = 27, VK_F1 = 112, VK_F10 = 121;

// The lookup's empty result means there is no text for the key, and the English wording is shown
// instead.
QString Text_Or(const char* key, const char* english)
{
    const std::string t = shell::Translate_Once(key);
    return t.empty() ? QString(english) : shell::Decode_Text(t);
}

// The mark is a dynamic property on the widget itself. A null widget, or one on which the property
// was never set, counts as not borrowed.
bool Borrowed(const QWidget* w) { return w && w->property("drovan_borrowed").toBool(); }

// The answer comes back through the reference the signal carries, so a listener must be connected
// directly and fill it in before the emit returns. With no listener the key counts as not taken.
bool Taken_By_Main_Window(const QEvent* key)
{
    bool taken = false;
    Q_EMIT tools::tools_events().Key_Taken_Asked(key, taken);
    return taken;
}

// Both conditions are needed: the type says what the pop-up holds, but only the flag says that it
// is open.
bool Popup_Shows_Map()
{
    const configuration::State& s = configuration::state();
    return s.MiniCFG_Open_Flag && s.MiniCFG_Type == 28;
}

// isHidden() is the widget's own flag and, unlike isVisible(), does not depend on its parents, so
// this also works while the page is not on screen. The flag equals "on" just when the state has to
// change; otherwise no call is made.
void Set_Visible(QWidget* w, bool on)
{
    if (w && w->isHidden() == on)
        w->setVisible(on);
}

} // namespace

// ---- model and delegate ----

int Depend_Grid_Model::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : calibration::depend_map().Shown_Rows;
}

int Depend_Grid_Model::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : calibration::depend_map().Shown_Cols;
}

QVariant Depend_Grid_Model::data(const QModelIndex& index, int role) const
{
    const calibration::Depend_Map& m = calibration::depend_map();
    // The view can still hold an index from before the map shrank, so the index is checked against
    // the counts in force now.
    if (role != Qt::DisplayRole || !index.isValid() || index.column() >= m.Shown_Cols || index.row() >= m.Shown_Rows)
        return {};
    // The texts are stored column first, the reverse of the model's row and column order.
    return QString::fromStdString(m.Cells[size_t(index.column())][size_t(index.row())]);
}

// The counts are read live from the map, so there is nothing to store between the two calls. The
// reset makes the grid ask for them again and drops its selection and current cell.
void Depend_Grid_Model::Reset_Size()
{
    beginResetModel();
    endResetModel();
}

// Selection and current cell survive this, unlike a reset. An empty map has no corner cells to
// name, so nothing is sent for it.
void Depend_Grid_Model::Texts_Changed()
{
    if (rowCount() > 0 && columnCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
}

void Depend_Cell_Delegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Counts the cells drawn; it changes although paint is const.
    ++Painted;
    const bool selected = option.state & QStyle::State_Selected;
    // The colour function counts columns and rows from 1, the model from 0.
    const uint32_t color = calibration::Depend_Cell_Color(index.column() + 1, index.row() + 1, selected, comm::live_work_state());
    // The grid draws no lines, so the uncovered edge separates the cells: one of 40 by 20 pixels
    // is filled over 37 by 17.
    const QRect r = option.rect.adjusted(1, 1, -2, -2);
    painter->fillRect(r, platform::Win_Color(color));
    painter->setPen(platform::Win_Color(shell::Scheme_Text_Color()));
    painter->setFont(option.font);
    painter->drawText(r, Qt::AlignCenter | Qt::TextSingleLine, index.data().toString());
}

// ---- panel ----

Depend_Panel::Depend_Panel(configuration::TabSheet_Configuration* page) : QObject(page), page_(page)
{
    // From here on the calibration functions can reach this panel; the destructor takes the entry
    // back.
    calibration::depend_view() = this;
    Panel_CFG_Depend = page->Control("Panel_CFG_Depend");
    if (!Panel_CFG_Depend) {
        Panel_CFG_Depend = new QWidget(page);
        Panel_CFG_Depend->setObjectName("Panel_CFG_Depend");
    }
    // The map covers the option boxes while it shows, so it lies on the page itself.
    Panel_CFG_Depend->setParent(page);
    Panel_CFG_Depend->hide();
    // Lent to the quick-settings window and back: a style sheet drops the fitted font sizes of
    // whatever changes parent, so they are fitted again.
    Panel_CFG_Depend->installEventFilter(this);

    Grid_RPM = new QTableView(Panel_CFG_Depend);
    Grid_RPM->setObjectName("Grid_RPM");
    Model = new Depend_Grid_Model(this);
    Delegate = new Depend_Cell_Delegate(this);
    Grid_RPM->setModel(Model);
    Grid_RPM->setItemDelegate(Delegate);
    Grid_RPM->horizontalHeader()->hide();
    Grid_RPM->verticalHeader()->hide();
    // Without this the headers would hold sections at the style's own minimum size, and a large
    // map in a small panel would not get the cell sizes Layout computes.
    Grid_RPM->horizontalHeader()->setMinimumSectionSize(1);
    Grid_RPM->verticalHeader()->setMinimumSectionSize(1);
    Grid_RPM->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid_RPM->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The picked cells form one rectangle, which is what Selection can express by four bounds.
    Grid_RPM->setSelectionMode(QAbstractItemView::ContiguousSelection);
    // Cells are not edited in place; values are typed in Edit_CFG_Depend.
    Grid_RPM->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid_RPM->setShowGrid(false);
    Grid_RPM->setFrameShape(QFrame::NoFrame);
    Grid_RPM->setAutoScroll(false);
    Grid_RPM->installEventFilter(this);
    // Every part has its place from the start: a widget first shown without one takes its own
    // size, and the help pop-up gives back exactly the place it found.
    Grid_RPM->setGeometry(0, 0, Panel_CFG_Depend->width(), Panel_CFG_Depend->height());
    // Keys arrive at the grid but mouse events at its viewport, so both need the filter.
    Grid_Viewport = Grid_RPM->viewport();
    Grid_Viewport->installEventFilter(this);
    QFont f = Grid_RPM->font();
    f.setPointSize(8);
    Grid_RPM->setFont(f);
    // Must follow setModel, which gives the view a new selection model; a connection made earlier
    // would stay with the old one.
    connect(Grid_RPM->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& now) {
        // Grid_RPMSelectCell: editing ends and the box shows the cell's text, trimmed.
        calibration::Depend_End_Edit();
        if (now.isValid())
            Set_Edit_Text(now.data().toString().trimmed().toStdString());
    });

    Edit_CFG_Depend = new QLineEdit(page);
    Edit_CFG_Depend->setObjectName("Edit_CFG_Depend");
    // Read-only until Set_Edit_Read_Only opens it for editing.
    Edit_CFG_Depend->setReadOnly(true);
    Edit_CFG_Depend->setAlignment(Qt::AlignCenter);
    widgets::Place_Designed(Edit_CFG_Depend, {396, 392, 70, 22});
    Edit_CFG_Depend->installEventFilter(this);
    Edit_CFG_Depend->hide();
    // textEdited reports the user's typing only, so text put in by Set_Edit_Text is not checked as
    // input.
    connect(Edit_CFG_Depend, &QLineEdit::textEdited, this, [](const QString& text) { calibration::Depend_Check_Input(text.toStdString()); });
    Label_CFG_Depend = new QLabel(Text_Or("Label_CFG_Depend", "Depends on"), page);
    Label_CFG_Depend->setObjectName("Label_CFG_Depend");
    // The panel is made when its group first shows, maybe in a rescaled window: its controls are
    // placed by their designed rectangles at the scale in force.
    Label_CFG_Depend->setAlignment(Qt::AlignCenter);
    // The range colour is set as the palette's window colour, which a label paints only with its
    // background filled.
    Label_CFG_Depend->setAutoFillBackground(true);
    widgets::Place_Designed(Label_CFG_Depend, {242, 392, 150, 22});
    Label_CFG_Depend->hide();
    Build_Size_Editors();
}

Depend_Panel::~Depend_Panel()
{
    // If another panel has registered since, its entry stays.
    if (calibration::depend_view() == this)
        calibration::depend_view() = nullptr;
}

// Makes a label, a read-only box and an up-down for the columns, then the same for the rows. In
// designed units the columns' parts start at 242, 300 and 330, and the rows' label at 354.
void Depend_Panel::Build_Size_Editors()
{
    int x = 242;
    for (bool columns : {true, false}) {
        const char* which = columns ? "Cols" : "Rows";
        auto* label = new QLabel(Text_Or(columns ? "Label_CFG_Grid_RPM_Cols" : "Label_CFG_Grid_RPM_Rows",
                                         columns ? "Columns" : "Rows"),
                                 page_);
        label->setObjectName(QString("Label_CFG_Grid_RPM_%1").arg(which));
        widgets::Place_Designed(label, {x, 420, 56, 21});
        auto* edit = new QLineEdit(page_);
        edit->setObjectName(QString("Edit_CFG_Grid_RPM_%1").arg(which));
        edit->setReadOnly(true);
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        widgets::Place_Designed(edit, {x + 58, 420, 30, 21});
        auto* updown = new QSpinBox(page_);
        updown->setObjectName(QString("UpDown_CFG_Grid_RPM_%1").arg(which));
        widgets::Arrows_Only(updown);
        updown->setKeyboardTracking(false);
        updown->setRange(2, columns ? calibration::Depend_Max_Cols : calibration::Depend_Max_Rows);
        // An arrow moves the columns from 8 to 7 or 9, but the rows from 8 to 6 or 10, within the
        // range.
        updown->setSingleStep(columns ? 1 : 2);
        updown->setValue(columns ? calibration::Depend_Max_Cols : calibration::Depend_Max_Rows);
        widgets::Place_Designed(updown, {x + 88, 420, 18, 21});
        // Connected after the starting value is set, so building the editors does not change the
        // map's stored size.
        connect(updown, &QSpinBox::valueChanged, this, [this, columns](int v) { Size_Changed(columns, v); });
        (columns ? UpDown_CFG_Grid_RPM_Cols : UpDown_CFG_Grid_RPM_Rows) = updown;
        // Layout walks the list in this order and puts its wider gap after the up-down, so label,
        // box and up-down must be added in turn.
        for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(edit), static_cast<QWidget*>(updown)}) {
            w->hide();
            size_editors_.push_back(w);
        }
        x += 112;
    }
}

// UpDown_CFG_Grid_RPM_ColsClick / RowsClick: the new count is stored and the map rebuilt at it.
void Depend_Panel::Size_Changed(bool columns, int value)
{
    calibration::Depend_Map& m = calibration::depend_map();
    // One count comes from the arrows, the other stays as stored, so the pair can be checked
    // together.
    const int cols = columns ? value : m.Depend_Size[0], rows = columns ? m.Depend_Size[1] : value;
    // An invalid pair or an unchanged one ends here. The check also comes before the counts are
    // narrowed to uint8_t.
    if (!calibration::Depend_Size_Valid(cols, rows) || (cols == m.Depend_Size[0] && rows == m.Depend_Size[1]))
        return;
    m.Depend_Size[0] = uint8_t(cols);
    m.Depend_Size[1] = uint8_t(rows);
    calibration::Depend_Rebuild_Texts();
}

// The widgets are deleted at once, so the lists and the corner pointer are emptied too. Until
// Set_Size fills them again, Layout and Depend_Fit_Font find them empty and return. On the first
// call there is nothing to delete.
void Depend_Panel::Free_Buttons()
{
    for (QToolButton* b : Col_Buttons)
        delete b;
    for (QToolButton* b : Row_Buttons)
        delete b;
    Col_Buttons.clear();
    Row_Buttons.clear();
    delete Panel_CFG_Grid_RPM;
    Panel_CFG_Grid_RPM = nullptr;
}

// Rebuilds the panel for the map's Shown_Cols and Shown_Rows.
void Depend_Panel::Set_Size()
{
    const calibration::Depend_Map& m = calibration::depend_map();
    Free_Buttons();
    Model->Reset_Size();
    auto make = [this](bool column, int n) {
        auto* b = new QToolButton(Panel_CFG_Depend);
        b->setObjectName(QString("%1%2").arg(column ? "RPM_Col_" : "RPM_Row_").arg(n));
        // The number counts from 1 and goes to the column or row click handler as it stands.
        b->setProperty("tag", n);
        b->setCheckable(true);
        QFont f = b->font();
        f.setPointSize(8);
        f.setBold(true);
        b->setFont(f);
        connect(b, &QToolButton::clicked, this, [this, b, column] { Axis_Clicked(b, column); });
        // A child added to a parent already on screen stays hidden until it is shown.
        b->show();
        return b;
    };
    for (int n = 1; n <= m.Shown_Cols; ++n)
        Col_Buttons.push_back(make(true, n));
    for (int n = 1; n <= m.Shown_Rows; ++n)
        Row_Buttons.push_back(make(false, n));
    Panel_CFG_Grid_RPM = new QLabel("m\\R", Panel_CFG_Depend);
    Panel_CFG_Grid_RPM->setObjectName("Panel_CFG_Grid_RPM");
    Panel_CFG_Grid_RPM->setAlignment(Qt::AlignCenter);
    Panel_CFG_Grid_RPM->setFrameShape(QFrame::Panel);
    Panel_CFG_Grid_RPM->setFrameShadow(QFrame::Raised);
    Panel_CFG_Grid_RPM->show();
    {
        // With signals on, setting the values would run Size_Changed and store the shown counts as
        // Depend_Size, starting another rebuild from within this one.
        const QSignalBlocker a(UpDown_CFG_Grid_RPM_Cols), b(UpDown_CFG_Grid_RPM_Rows);
        UpDown_CFG_Grid_RPM_Cols->setValue(m.Shown_Cols);
        UpDown_CFG_Grid_RPM_Rows->setValue(m.Shown_Rows);
    }
    // The font fit measures the corner label, so the layout has to give that its size first.
    Layout();
    Depend_Fit_Font();
    Refresh();
}

// At most one axis button is down; all may be up.
void Depend_Panel::Axis_Clicked(QToolButton* button, bool column)
{
    // clicked comes after the button has switched, so this is its new state. Releasing the others
    // with setChecked sends no clicked signal, so their handlers do not run; the calibration side
    // hears only of this button.
    const bool down = button->isChecked();
    if (down)
        for (auto* list : {&Col_Buttons, &Row_Buttons})
            for (QToolButton* b : *list)
                if (b != button && b->isChecked())
                    b->setChecked(false);
    const int k = button->property("tag").toInt();
    if (column)
        calibration::Depend_Col_Click(k, down);
    else
        calibration::Depend_Row_Click(k, down);
}

// For releasing from code: setChecked sends no clicked signal, so the column and row click
// handlers are not called.
void Depend_Panel::Release_Axis_Buttons()
{
    for (auto* list : {&Col_Buttons, &Row_Buttons})
        for (QToolButton* b : *list)
            if (b->isChecked())
                b->setChecked(false);
}

void Depend_Panel::Layout()
{
    // Without buttons there is no map to lay out. The flag stops a nested call, which resizing or
    // the refit signal below could bring about.
    if (Row_Buttons.empty() || laying_out_)
        return;
    laying_out_ = true;
    const calibration::Depend_Map& m = calibration::depend_map();
    QWidget* list = page_->findChild<QWidget*>("Panel_CFG_Options_List");
    QWidget* options = page_->findChild<QWidget*>("Panel_CFG_Options");
    if (list && options) {
        // The map stops above the row of the influence buttons, where its editors sit.
        int bottom = list->geometry().bottom() + 1;
        if (QWidget* clear = page_->findChild<QWidget*>("Button_CFG_Infl_Clear"))
            bottom = std::min(bottom, clear->geometry().top() - 4);
        // The size editors on a row of their own above that: the command buttons under the map's
        // row of the influence buttons would cover them.
        int size_height = 0;
        for (QWidget* w : size_editors_)
            size_height = std::max(size_height, w->height());
        // With the influence buttons' top at 404 and editors 21 high, bottom is 400, the editors
        // start at 379, the map may reach 375, and the edit box's row is again 404.
        const int size_row = bottom - size_height;
        const QRect r = calibration::Depend_Panel_Rect(list->geometry(), options->geometry(), size_row - 4);
        // While lent, the panel's position belongs to the window holding it; only the size is set
        // here.
        if (Borrowed(Panel_CFG_Depend))
            Panel_CFG_Depend->resize(r.size());
        else
            Panel_CFG_Depend->setGeometry(r);
        // The position advances past a borrowed editor too, so the remaining ones keep their
        // places.
        int x = r.left();
        for (QWidget* w : size_editors_) {
            if (!Borrowed(w))
                w->move(x, size_row);
            // A label, its box and up-down close together; a gap before the next label.
            x += w->width() + (qobject_cast<QAbstractSpinBox*>(w) ? 6 : 2);
        }
        const int row = bottom + 4;
        // The edit box and its range label on the row of the influence buttons, left of them.
        const auto scaled = [this](int length) { return widgets::Scaled_Length(page_, length); };
        if (!Borrowed(Label_CFG_Depend))
            Label_CFG_Depend->setGeometry(options->geometry().left(), row, scaled(150), scaled(22));
        if (!Borrowed(Edit_CFG_Depend))
            Edit_CFG_Depend->setGeometry(options->geometry().left() + scaled(154), row, scaled(70), scaled(22));
    }
    // Taken from the panel's size as just set, so this must follow the block above.
    const calibration::Depend_Geometry g = calibration::Depend_Layout_Of(Panel_CFG_Depend->size(), m.Shown_Cols, m.Shown_Rows);
    Grid_RPM->setGeometry(g.Grid);
    // A very small panel could give a cell size of 0; sections are kept at one pixel or more.
    Grid_RPM->horizontalHeader()->setDefaultSectionSize(std::max(g.Cell_Width, 1));
    Grid_RPM->verticalHeader()->setDefaultSectionSize(std::max(g.Cell_Height, 1));
    for (size_t i = 0; i < Col_Buttons.size(); ++i)
        Col_Buttons[i]->setGeometry(g.Col_Button(int(i) + 1));
    for (size_t i = 0; i < Row_Buttons.size(); ++i)
        Row_Buttons[i]->setGeometry(g.Row_Button(int(i) + 1));
    if (Panel_CFG_Grid_RPM)
        Panel_CFG_Grid_RPM->setGeometry(g.Corner());
    // The pop-up that shows the map fits itself to the new size.
    if (Popup_Shows_Map())
        Q_EMIT tools::tools_events().MiniCFG_Map_Refit_Asked();
    // Cleared only after the refit signal, so a direct listener that calls back into Layout
    // returns at once.
    laying_out_ = false;
}

// Finds one point size for the axis buttons and the cells from the corner label's size, taking
// "8000" as the sample text. The corner's own caption may come out smaller.
void Depend_Panel::Depend_Fit_Font()
{
    if (!Panel_CFG_Grid_RPM)
        return;
    QLabel* corner = Panel_CFG_Grid_RPM;
    QFont f = corner->font();
    int size = 8;
    auto metrics = [&](int s, const QString& text) {
        f.setPointSize(s);
        const QFontMetrics fm(f);
        return QSize(fm.horizontalAdvance(text), fm.height());
    };
    const QString probe = "8000";
    // Stops at the first size that is too tall, and the step back gives the last that fits. If 11
    // points are 18 pixels high and 12 are 20, a corner 26 high leaves under 20, so the result is
    // 11. If 8 is already too tall, the result is 7.
    while (size < 72 && metrics(size, probe).height() < corner->height() - 6)
        ++size;
    --size;
    // Then the width: the size drops until the sample fits, but not below 7.
    while (size >= 8 && metrics(size, probe).width() > corner->width() - 6)
        --size;
    size = std::max(size, 1);
    QFont bold;
    for (auto* list : {&Col_Buttons, &Row_Buttons})
        for (QToolButton* b : *list) {
            bold = b->font();
            bold.setPointSize(size);
            b->setFont(bold);
        }
    QFont grid = Grid_RPM->font();
    grid.setPointSize(size);
    Grid_RPM->setFont(grid);
    const QString caption = "ms\\RPM";
    // The caption is longer than the sample, so it shrinks alone, down to 6 at the least, and the
    // axis buttons keep the larger size.
    int own = size;
    while (own >= 7 && metrics(own, caption).width() > corner->width() - 6)
        --own;
    // Measuring has left f at the last size tried, so the size is set again.
    f.setPointSize(std::max(own, 1));
    corner->setFont(f);
    corner->setText(caption);
}

void Depend_Panel::Show(bool on)
{
    Set_Visible(Panel_CFG_Depend, on);
    Set_Visible(Edit_CFG_Depend, on);
    Set_Visible(Label_CFG_Depend, on);
    // The small map has no size editors.
    const bool sizes = on && !calibration::state().Depend_Small_Map_Flag;
    for (QWidget* w : size_editors_)
        if (!Borrowed(w))
            Set_Visible(w, sizes);
    if (on) {
        // The three are siblings on the page, so the order counts: the map comes up first and the
        // edit box and label end above it.
        Panel_CFG_Depend->raise();
        Edit_CFG_Depend->raise();
        Label_CFG_Depend->raise();
    }
    // On the page the map lies over the option list's captions; the pictures beside them stay to
    // choose a group. The captions are hidden while it shows rather than left under it.
    if (configuration::TabSheet_Configuration* page = page_; !page->Taken_Down()) {
        const bool over_list = on && !Borrowed(Panel_CFG_Depend);
        for (const auto& row : page->CFG_Option_Buttons())
            Set_Visible(row.Button, !over_list);
        page->Show_CFG_Option_View();
    }
}

// True only when the widgets around the panel are visible too, so a panel switched on within a
// hidden page does not count as shown.
bool Depend_Panel::Shown() const { return Panel_CFG_Depend && Panel_CFG_Depend->isVisible(); }

void Depend_Panel::Refresh()
{
    const calibration::Depend_Map& m = calibration::depend_map();
    // Bounded by both lists, since buttons and axis texts may differ in number for a while.
    for (size_t i = 0; i < Col_Buttons.size() && i < m.Cols.size(); ++i)
        Col_Buttons[i]->setText(QString::fromStdString(m.Cols[i]));
    for (size_t i = 0; i < Row_Buttons.size() && i < m.Rows.size(); ++i)
        Row_Buttons[i]->setText(QString::fromStdString(m.Rows[i]));
    if (Model->rowCount() != m.Shown_Rows || Model->columnCount() != m.Shown_Cols)
        Model->Reset_Size();
    else
        Model->Texts_Changed();
    // Of the size editors only the boxes are line edits, and the end of the object name tells
    // columns from rows, so those names must be kept. The boxes show the stored Depend_Size.
    for (QWidget* w : size_editors_)
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setText(QString::number(e->objectName().endsWith("Cols") ? m.Depend_Size[0] : m.Depend_Size[1]));
}

// Cells count from 1 here and the model from 0, with the row first: column 3, row 1 becomes
// index(0, 2).
void Depend_Panel::Repaint_Cells(const std::vector<calibration::Depend_Cell>& cells)
{
    for (const calibration::Depend_Cell& c : cells)
        Grid_RPM->update(Model->index(c.Row - 1, c.Col - 1));
}

// Gives the bounds of the picked cells, both ends included and counted from 0. Cells at column 2,
// row 1 and column 4, row 3 give Left 2, Right 4, Top 1, Bottom 3.
calibration::Depend_Cells Depend_Panel::Selection() const
{
    calibration::Depend_Cells s;
    const QModelIndexList picked = Grid_RPM->selectionModel()->selectedIndexes();
    // With nothing picked the current cell stands for the selection, and without one the first
    // cell, so the result is never an empty rectangle.
    if (picked.isEmpty()) {
        const QModelIndex c = Grid_RPM->currentIndex();
        s.Left = s.Right = c.isValid() ? c.column() : 0;
        s.Top = s.Bottom = c.isValid() ? c.row() : 0;
        return s;
    }
    // Starting values beyond any cell, so the first one picked replaces all four.
    s.Left = s.Top = 1 << 20;
    s.Right = s.Bottom = -1;
    for (const QModelIndex& i : picked) {
        s.Left = std::min(s.Left, i.column());
        s.Right = std::max(s.Right, i.column());
        s.Top = std::min(s.Top, i.row());
        s.Bottom = std::max(s.Bottom, i.row());
    }
    return s;
}

std::string Depend_Panel::Edit_Text() const { return Edit_CFG_Depend->text().toStdString(); }

void Depend_Panel::Set_Edit_Text(const std::string& text) { Edit_CFG_Depend->setText(QString::fromStdString(text)); }

void Depend_Panel::Set_Edit_Read_Only(bool read_only) { Edit_CFG_Depend->setReadOnly(read_only); }

void Depend_Panel::Focus_Edit() { Edit_CFG_Depend->setFocus(); }

void Depend_Panel::Focus_Grid() { Grid_RPM->setFocus(); }

// The colour shows because the constructor turned on the label's background filling.
void Depend_Panel::Set_Range_Label(const std::string& text, uint32_t color)
{
    Label_CFG_Depend->setText(QString::fromStdString(text));
    QPalette p = Label_CFG_Depend->palette();
    p.setColor(QPalette::Window, platform::Win_Color(color));
    Label_CFG_Depend->setPalette(p);
}

void Depend_Panel::Toggle_Maximized()
{
    QWidget* w = page_->window();
    if (w->isMaximized())
        w->showNormal();
    else
        w->showMaximized();
}

// Runs before the watched widget handles the event: returning true keeps the event from it, false
// passes it on.
bool Depend_Panel::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    if (watched == Panel_CFG_Depend) {
        if (t == QEvent::ParentChange)
            Depend_Fit_Font();
        return false;
    }
    if (watched == Edit_CFG_Depend) {
        if (t == QEvent::MouseButtonPress) {
            // The click goes on to the box, which still places its cursor.
            calibration::Depend_Edit_Click();
        } else if (t == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // The text before this key, which a wrong key gets back.
            calibration::depend_editor().Saved_Text = Edit_Text();
            // Keys not listed give 0 and reach the box as typing. F is a command here, so its
            // letter never gets into the text.
            const int vk = key == Qt::Key_Return || key == Qt::Key_Enter ? VK_Return
                           : key == Qt::Key_Escape                      ? VK_Escape
                           : key == Qt::Key_Up                          ? VK_Up
                           : key == Qt::Key_Down                        ? VK_Down
                           : key == Qt::Key_F                           ? int('F')
                                                                        : 0;
            if (vk) {
                calibration::Depend_Edit_Key(vk);
                return true;
            }
        }
        return false;
    }
    if (watched == Grid_RPM && t == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        int vk = 0;
        if (key >= Qt::Key_F1 && key <= Qt::Key_F8)
            vk = VK_F1 + (key - Qt::Key_F1);
        else if (key == Qt::Key_F10)
            // The main window's key preview has run F10's shutdown already, unless its guards held
            // (a value being edited) or the grid sits in the help pop-up.
            vk = Taken_By_Main_Window(event) ? 0 : VK_F10;
        else if (key == Qt::Key_Return || key == Qt::Key_Enter)
            vk = VK_Return;
        else if (key == Qt::Key_F)
            vk = 'F';
        if (vk) {
            configuration::Grid_RPMKeyDown(vk);
            return true;
        }
        // An F10 the main window has already taken ends here and does not reach the grid. Other
        // keys go on, so the arrows still move the current cell.
        return key == Qt::Key_F10;
    }
    // The viewport kept from the start: the grid may already be half gone when its last events come.
    if (watched == Grid_Viewport) {
        // The press ends editing before the grid moves its current cell, and the release starts it
        // on the cells picked by then. Both go on to the grid, which does the selecting.
        if (t == QEvent::MouseButtonPress)
            calibration::Depend_End_Edit();  // Grid_RPMMouseDown
        else if (t == QEvent::MouseButtonRelease)
            calibration::Depend_Edit_Cells();  // Grid_RPMMouseUp
    }
    return false;
}

} // namespace configuration
