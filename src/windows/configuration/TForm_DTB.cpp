/*
 * Lists the car files of the configuration folder with their records and loads the one the user
 * picks. Each activation of the window runs the whole refresh: place it, set fonts and texts,
 * reread the files into dtb_state().Rows, then rebuild the list from them. A list item carries
 * only its index into Rows, so a reread or sort of Rows must be followed by Fill_List, or the
 * items would point at other cars. Selecting an item shows its comments; the button and a
 * double-click share one load path.
 */
#include "windows/configuration/TForm_DTB.h"
#include "windows/widgets/Font_Fit.h"
#include "windows/widgets/Window_Placement.h"


#include "tools/configuration/CFG_Car_Record.h"
#include "tools/configuration/DTB_Clients.h"
#include "model/Car_Config_File.h"
#include "core/Settings_Class.h"
#include "core/Text_Helpers.h"
#include "core/Translate.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace configuration {

namespace {

// The main window, which the clients window is placed against.
QWidget* Main_Window()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "Form_OstrelGAS")
            return w;
    return nullptr;
}

// The clients list's row behind a list item.
const DTB_Row* Row_Of(const QTreeWidgetItem* item)
{
    // The index stored in the item is checked against the present size, so one left over from a
    // longer list gives nullptr, not a read past the end.
    const auto& rows = dtb_state().Rows;
    const size_t r = item->data(0, Qt::UserRole).toULongLong();
    return r < rows.size() ? &rows[r] : nullptr;
}

} // namespace

TForm_DTB::TForm_DTB(QWidget* parent) : QDialog(parent)
{
    setObjectName("Form_DTB");
    setWindowTitle(QStringLiteral("Clients database"));
    resize(780, 420);

    Panel_DTB = new QWidget(this);
    Panel_DTB->setObjectName("Panel_DTB");
    Panel_DTB->setGeometry(0, 340, 780, 80);

    ListView_DTB = new QTreeWidget(this);
    ListView_DTB->setObjectName("ListView_DTB");
    ListView_DTB->setGeometry(0, 0, 780, 340);
    ListView_DTB->setRootIsDecorated(false);
    ListView_DTB->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView_DTB->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView_DTB->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Qt's own sorting stays off because a header click sorts the rows behind the list and refills
    // it; the items must keep the order of Rows.
    ListView_DTB->setSortingEnabled(false);
    ListView_DTB->setColumnCount(static_cast<int>(DTB_Column_Widths.size()));
    for (size_t c = 0; c < DTB_Column_Widths.size(); ++c)
        ListView_DTB->setColumnWidth(static_cast<int>(c), DTB_Column_Widths[c]);
    // The comments stay in the row, in a column nobody sees.
    ListView_DTB->setColumnHidden(10, true);
    ListView_DTB->header()->setSectionsClickable(true);
    ListView_DTB->header()->setSectionsMovable(false);

    Label_DTB_Comments = new QLabel(Panel_DTB);
    Label_DTB_Comments->setObjectName("Label_DTB_Comments");
    Label_DTB_Comments->setGeometry(8, 6, 100, 18);
    Label_DTB_Comment = new QLabel(Panel_DTB);
    Label_DTB_Comment->setObjectName("Label_DTB_Comment");
    Label_DTB_Comment->setGeometry(112, 6, 540, 68);
    Label_DTB_Comment->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label_DTB_Comment->setWordWrap(true);
    Button_DTB_Load = new QPushButton(Panel_DTB);
    Button_DTB_Load->setObjectName("Button_DTB_Load");
    Button_DTB_Load->setGeometry(680, 40, 90, 28);
    Button_DTB_Load->setEnabled(false);

    connect(Button_DTB_Load, &QPushButton::clicked, this, [this] { Button_DTB_LoadClick(); });
    connect(ListView_DTB, &QTreeWidget::itemDoubleClicked, this, [this] { ListView_DTBDblClick(); });
    connect(ListView_DTB, &QTreeWidget::itemSelectionChanged, this, [this] { ListView_DTBSelectItem(); });
    connect(ListView_DTB->header(), &QHeaderView::sectionClicked, this, [this](int c) { ListView_DTBColumnClick(c); });
}

TForm_DTB::~TForm_DTB()
{
}

bool TForm_DTB::event(QEvent* e)
{
    // This comes on every return to the window, not just the first show, so the selection is lost
    // and the folder reread each time.
    if (e->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(e);
}

void TForm_DTB::FormActivate()
{
    // Asks for the main window's left edge and 55 pixels below its top: a main window at (100, 80)
    // gives (100, 135). With no main window the position is left alone.
    if (QWidget* main = Main_Window())
        widgets::Place_Window(this, {main->pos().x(), main->pos().y() + 55});
    for (QWidget* w : {static_cast<QWidget*>(this), Panel_DTB, static_cast<QWidget*>(ListView_DTB),
                       static_cast<QWidget*>(Label_DTB_Comment), static_cast<QWidget*>(Label_DTB_Comments),
                       static_cast<QWidget*>(Button_DTB_Load)})
        widgets::Apply_User_Font(w, true, true, true, true, true);
    DTB_Translate();
    Label_DTB_Comment->clear();
    DTB_Read_Rows(CFG_Folder());
    Fill_List();
    // Enabled by files being found, not by a selection; Button_DTB_LoadClick therefore has to
    // check for a selected item itself.
    Button_DTB_Load->setEnabled(dtb_state().DTB_Files_Found != 0);
}

void TForm_DTB::Fill_List()
{
    ListView_DTB->clear();
    const auto& rows = dtb_state().Rows;
    for (size_t r = 0; r < rows.size(); ++r) {
        const DTB_Row& row = rows[r];
        auto* item = new QTreeWidgetItem(ListView_DTB);
        item->setData(0, Qt::UserRole, static_cast<qulonglong>(r));
        item->setText(0, shell::Decode_Text(row.Number));
        // Column 0 holds the number, so sub-item i lands in column i + 1; the comments,
        // Sub_Items[9], fall into the hidden column 10.
        for (size_t i = 0; i < row.Sub_Items.size(); ++i)
            item->setText(static_cast<int>(i + 1), shell::Decode_Text(row.Sub_Items[i]));
    }
}

void TForm_DTB::ListView_DTBSelectItem()
{
    const QTreeWidgetItem* item = ListView_DTB->currentItem();
    // Clearing a selection can leave a current item that is no longer selected, so both are tested
    // before its comments are shown.
    if (!item || !item->isSelected()) {
        Label_DTB_Comment->clear();
        return;
    }
    // The comments as stored, their line breaks shown as such.
    if (const DTB_Row* row = Row_Of(item))
        Label_DTB_Comment->setText(shell::Decode_Text(Car_Comments_For_Memo(row->Sub_Items[9])));
}

void TForm_DTB::ListView_DTBColumnClick(int column)
{
    // The refill gives each item its new index after the sort; it also drops the selection and
    // with it the comment shown.
    DTB_Sort_By(column);
    Fill_List();
}

void TForm_DTB::ListView_DTBDblClick() { Button_DTB_LoadClick(); }

void TForm_DTB::Button_DTB_LoadClick()
{
    const QTreeWidgetItem* item = ListView_DTB->currentItem();
    // Without a selection nothing is loaded and the window stays open.
    if (!item || !item->isSelected())
        return;
    if (const DTB_Row* row = Row_Of(item))
        DTB_Load_Car(row->Number);
    close();
}

void TForm_DTB::DTB_Translate()
{
    const shell::Settings_Class& s = shell::Settings();
    if (s.Language == "English") {
        DTB_Apply_Texts();
        return;
    }
    // The lookups for other languages must happen between loading and releasing the file. The
    // English menu title comes last, since DTB_Apply_Texts sets the title too and would overwrite
    // it.
    shell::Load_Language_File();
    DTB_Apply_Texts();
    shell::Release_Language_File();
    if (s.English_Menu)
        setWindowTitle(shell::Decode_Text(shell::Translate_Menu("Form_DTB")));
}

void TForm_DTB::DTB_Apply_Texts()
{
    setWindowTitle(shell::Decode_Text(shell::Translate("DTB_Form")));
    QStringList captions;
    for (const char* key : DTB_Column_Keys)
        captions << shell::Decode_Text(shell::Translate(key));
    ListView_DTB->setHeaderLabels(captions);
    Label_DTB_Comments->setText(shell::Decode_Text(shell::Translate("DTB_Comments")));
    Button_DTB_Load->setText(shell::Decode_Text(shell::Translate("DTB_Load")));
}

} // namespace configuration
