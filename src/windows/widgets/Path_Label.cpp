#include "windows/widgets/Path_Label.h"

#include <QPainter>
#include <QStyle>

namespace widgets {

namespace {

QRect Text_Area(const QLabel& l)
{
    const int m = l.margin();
    return l.contentsRect().adjusted(m, m, -m, -m);
}

} // namespace

// It cuts its text itself, on purpose: says so to whoever measures its text against its font.
Path_Label::Path_Label(QWidget* parent) : QLabel(parent) { setProperty("drovan_fits_text", true); }

QString Path_Label::Shown_Text() const
{
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, Text_Area(*this).width());
}

void Path_Label::paintEvent(QPaintEvent* event)
{
    const QString shown = Shown_Text();
    const QString tip = shown == text() ? QString() : text();
    if (toolTip() != tip)
        setToolTip(tip);
    if (shown == text()) {
        QLabel::paintEvent(event);
        return;
    }
    QFrame::paintEvent(event);
    QPainter p(this);
    style()->drawItemText(&p, Text_Area(*this), QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), shown, foregroundRole());
}

} // namespace widgets
