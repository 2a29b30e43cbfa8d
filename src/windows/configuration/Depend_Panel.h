#pragma once
// Panel_CFG_Depend on the Configuration page: the RPM-dependence map as a grid of factors with a row
// of speed buttons above it and a column of injection-time buttons to its left, the edit box with
// its range label, and the size editors. What it shows and what an input does is decided by
// tools/calibration/Depend_Editor; this is the widgets.
#include "tools/calibration/Depend_Editor.h"

#include <QAbstractTableModel>
#include <QObject>
#include <QPointer>
#include <QStyledItemDelegate>

#include <vector>

class QLabel;
class QLineEdit;
class QSpinBox;
class QTableView;
class QToolButton;

namespace configuration {

class TabSheet_Configuration;

// The map's cells for the table view: texts only, the colours come from the delegate.
class Depend_Grid_Model : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    void Reset_Size();
    void Texts_Changed();
};

// Grid_RPMDrawCell: the cell's colour in a rectangle inset 1 px left and top and 2 px right and
// bottom, the text centred on one line.
class Depend_Cell_Delegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Cells painted so far (the bench and the tests count them).
    mutable long Painted = 0;
};

class Depend_Panel : public QObject, public calibration::Depend_View {
    Q_OBJECT
public:
    explicit Depend_Panel(TabSheet_Configuration* page);
    ~Depend_Panel() override;

    // Depend_View
    void Set_Size() override;
    void Free_Buttons() override;
    void Layout() override;
    void Show(bool on) override;
    bool Shown() const override;
    void Refresh() override;
    void Repaint_Cells(const std::vector<calibration::Depend_Cell>& cells) override;
    calibration::Depend_Cells Selection() const override;
    void Release_Axis_Buttons() override;
    std::string Edit_Text() const override;
    void Set_Edit_Text(const std::string& text) override;
    void Set_Edit_Read_Only(bool read_only) override;
    void Focus_Edit() override;
    void Focus_Grid() override;
    void Set_Range_Label(const std::string& text, uint32_t color) override;
    void Toggle_Maximized() override;

    void Depend_Fit_Font();

    QWidget* Panel_CFG_Depend = nullptr;
    QTableView* Grid_RPM = nullptr;
    QWidget* Grid_Viewport = nullptr;
    QLineEdit* Edit_CFG_Depend = nullptr;
    QLabel* Label_CFG_Depend = nullptr;
    QLabel* Panel_CFG_Grid_RPM = nullptr;  // the corner
    QSpinBox* UpDown_CFG_Grid_RPM_Cols = nullptr;
    QSpinBox* UpDown_CFG_Grid_RPM_Rows = nullptr;
    std::vector<QToolButton*> Col_Buttons, Row_Buttons;
    Depend_Grid_Model* Model = nullptr;
    Depend_Cell_Delegate* Delegate = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build_Size_Editors();
    void Axis_Clicked(QToolButton* button, bool column);
    void Size_Changed(bool columns, int value);

    configuration::TabSheet_Configuration* page_;
    std::vector<QWidget*> size_editors_;
    bool laying_out_ = false;
};

} // namespace configuration
