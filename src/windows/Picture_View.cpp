/*
 * Shows an image stretched over a widget, and lets callers reach such a view, or a plain label, by
 * name below a root. Both named functions go through Find, which remembers earlier hits.
 */
#include "windows/Picture_View.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

#include <map>

namespace monitoring {

Picture_View::Picture_View(const char* name, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    // Qt clears nothing beforehand, so paintEvent must cover the whole rectangle, even with no
    // picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Picture_View::Set_Picture(const QImage& picture)
{
    Picture_ = picture;
    update();
}

void Picture_View::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (Picture_.isNull()) {
        p.fillRect(rect(), palette().color(QPalette::Window));
        return;
    }
    // The picture is drawn for this size; a stretched view shows it stretched.
    p.drawImage(rect(), Picture_);
}

namespace {

// Found once per root and name: the drawings arrive at every reply.
QWidget* Find(QWidget* root, const std::string& name)
{
    if (!root)
        return nullptr;
    static std::map<std::pair<const QWidget*, std::string>, QPointer<QWidget>> found;
    // The QPointer turns null when its widget is destroyed, so the next call searches again; a
    // name not found is searched for at each call.
    QPointer<QWidget>& w = found[{root, name}];
    if (!w)
        w = root->findChild<QWidget*>(QString::fromStdString(name));
    return w;
}

} // namespace

void Show_Named_Picture(QWidget* root, const std::string& name, const QImage& picture)
{
    QWidget* w = Find(root, name);
    if (auto* view = dynamic_cast<Picture_View*>(w))
        view->Set_Picture(picture);
    else if (auto* label = qobject_cast<QLabel*>(w))
        label->setPixmap(QPixmap::fromImage(picture));
}

QSize Named_Widget_Size(QWidget* root, const std::string& name)
{
    QWidget* w = Find(root, name);
    // A missing widget gives the invalid size (-1, -1), not zero.
    return w ? w->size() : QSize();
}

} // namespace monitoring
