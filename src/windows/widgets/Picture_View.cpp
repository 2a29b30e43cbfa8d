#include "windows/widgets/Picture_View.h"

#include "windows/Windows_Layer_State.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

#include <cstring>

#include <functional>
#include <map>
#include <string_view>
#include <utility>

namespace widgets {

Picture_View::Picture_View(const char* name, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The smallest rectangle holding every pixel that differs between two pictures of one size and
// format; empty when they are the same.
QRect Changed_Rect(const QImage& a, const QImage& b)
{
    const int h = a.height();
    const qsizetype row_bytes = qsizetype(a.width()) * a.depth() / 8;
    auto row_differs = [&](int y) { return std::memcmp(a.constScanLine(y), b.constScanLine(y), size_t(row_bytes)) != 0; };
    int top = 0;
    while (top < h && !row_differs(top))
        ++top;
    if (top == h)
        return {};
    int bottom = h - 1;
    while (bottom > top && !row_differs(bottom))
        --bottom;
    if (a.depth() != 32)
        return QRect(0, top, a.width(), bottom - top + 1);
    int left = a.width(), right = -1;
    for (int y = top; y <= bottom; ++y) {
        const auto* pa = reinterpret_cast<const quint32*>(a.constScanLine(y));
        const auto* pb = reinterpret_cast<const quint32*>(b.constScanLine(y));
        for (int x = 0; x < left; ++x)
            if (pa[x] != pb[x]) {
                left = x;
                break;
            }
        for (int x = a.width() - 1; x > right; --x)
            if (pa[x] != pb[x]) {
                right = x;
                break;
            }
    }
    return QRect(left, top, right - left + 1, bottom - top + 1);
}

void Picture_View::Set_Picture(const QImage& picture)
{
    // A new drawing arrives at every reply, mostly the same as the last one: only the part that
    // changed is painted again (the picture fills the view unstretched when it has its size). The
    // very same picture again changes nothing, stretched or not.
    const bool same = !Picture_.isNull() && picture.cacheKey() == Picture_.cacheKey();
    const bool comparable = !Picture_.isNull() && !picture.isNull() && picture.size() == Picture_.size() &&
                            picture.format() == Picture_.format() && picture.size() == size();
    const QRect changed = same ? QRect() : !comparable ? rect() : Changed_Rect(Picture_, picture);
    Picture_ = picture;
    if (!changed.isEmpty())
        update(changed);
}

void Picture_View::Set_Picture(const QImage& picture, const QRect& changed, qint64 changed_since)
{
    const bool told = changed_since != 0 && !Picture_.isNull() && Picture_.cacheKey() == changed_since &&
                      picture.size() == Picture_.size() && picture.format() == Picture_.format() && picture.size() == size();
    if (!told) {
        Set_Picture(picture);
        return;
    }
    Picture_ = picture;
    const QRect part = changed & rect();
    if (!part.isEmpty())
        update(part);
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
    auto& found = windows::windows_layer().Pictures.Found;
    auto it = found.find(std::pair<const QWidget*, std::string_view>(root, name));
    if (it == found.end())
        it = found.emplace(std::pair<const QWidget*, std::string>(root, name), nullptr).first;
    QPointer<QWidget>& w = it->second;
    if (!w)
        w = root->findChild<QWidget*>(QString::fromStdString(name));
    return w;
}

} // namespace

void Show_Named_Picture(QWidget* root, const std::string& name, const QImage& picture, const QRect& changed,
                        qint64 changed_since)
{
    QWidget* w = Find(root, name);
    if (auto* view = dynamic_cast<Picture_View*>(w))
        view->Set_Picture(picture, changed, changed_since);
    else if (auto* label = qobject_cast<QLabel*>(w))
        label->setPixmap(QPixmap::fromImage(picture));
}

} // namespace widgets
