#include "windows/widgets/Own_Sheet.h"

#include "platform/Win_Color.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QWidget>

namespace widgets {

void Write_Own_Sheet(QWidget* w, std::optional<bool> filled)
{
    // A sheet that someone else gave the control stays.
    if (!w->styleSheet().isEmpty() && !w->property(Sheet_Owned_Property).toBool())
        return;
    // While a sheet paints the background, Qt turns the control's own fill off (and on again when
    // the sheet goes): read as unfilled, every repaint would drop the background and put it back.
    const bool fill = filled.value_or(w->autoFillBackground() || w->property(Sheet_Back_Shown_Property).toBool());
    bool back_shown = false;
    QString sheet;
    const QString id = QLatin1Char('#') + w->objectName();
    if (!qApp->styleSheet().isEmpty() && !w->objectName().isEmpty()) {
        const QColor text = w->property(Sheet_Text_Property).value<QColor>();
        const QColor bar = w->property(Sheet_Bar_Property).value<QColor>();
        const QColor back = w->property(Sheet_Back_Property).value<QColor>();
        if (text.isValid())
            sheet += id + QStringLiteral(" { color: ") + text.name() + QStringLiteral("; }");
        if (bar.isValid())
            sheet += id + QStringLiteral("::chunk { background-color: ") + bar.name() + QStringLiteral("; }");
        // The skin's sheet keeps the palette it found when it polished the control: a scheme
        // background that changes (the work mode's) goes through the control's own sheet.
        if (back.isValid() && fill) {
            sheet += id + QStringLiteral(" { background-color: ") + back.name() + QStringLiteral("; }");
            back_shown = true;
        }
    }
    // A mark tells the fitter what he changed: it shows under every skin, and without one.
    const QColor mark = w->property(Sheet_Mark_Property).value<QColor>();
    if (mark.isValid() && !w->objectName().isEmpty())
        sheet += id + QStringLiteral(" { background-color: ") + mark.name() + QStringLiteral("; }");
    if (w->styleSheet() != sheet) {
        // Polishing for its own sheet gives the control back a font it had before the last
        // rescale: the scaled one stays.
        const bool own_font = w->testAttribute(Qt::WA_SetFont);
        const QFont font = w->font();
        w->setProperty(Sheet_Owned_Property, !sheet.isEmpty());
        w->setProperty(Sheet_Back_Shown_Property, back_shown);
        w->setStyleSheet(sheet);
        if (own_font && (w->font() != font || w->font().pointSizeF() != font.pointSizeF()))
            w->setFont(font);
    }
}

void Paint_Text_Color(QWidget* control, uint32_t value)
{
    const QColor color = platform::Win_Color(value);
    QPalette p = control->palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Text, color);
    p.setColor(QPalette::ButtonText, color);
    control->setPalette(p);
    if (control->property(Sheet_Text_Property).value<QColor>() != color)
        control->setProperty(Sheet_Text_Property, color);
    Write_Own_Sheet(control);
}

void Paint_Status_Colors(QWidget* control, uint32_t back, uint32_t text)
{
    const QColor color = platform::Win_Color(back);
    QPalette p = control->palette();
    p.setColor(QPalette::Window, color);
    control->setPalette(p);
    // A background the scheme put in the control's own sheet follows, or the sheet would show the
    // scheme's colour over this one.
    const QVariant sheet_back = control->property(Sheet_Back_Property);
    if (sheet_back.isValid() && sheet_back.value<QColor>() != color)
        control->setProperty(Sheet_Back_Property, color);
    Paint_Text_Color(control, text);
}

void Paint_Mark_Background(QWidget* control, const QColor& mark)
{
    if (control->property(Sheet_Mark_Property).value<QColor>() == mark && (mark.isValid() || !control->property(Sheet_Mark_Property).isValid()))
        return;
    control->setProperty(Sheet_Mark_Property, mark.isValid() ? QVariant(mark) : QVariant());
    Write_Own_Sheet(control);
}

} // namespace widgets
