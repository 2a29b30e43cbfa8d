/*
 * Greets the user with a picture during the season, driven by one timer that does two jobs. Arming
 * starts it at 500 ms if the date fits; the first tick raises Greeting_Shown_Flag, restarts the
 * timer at 3000 ms and shows the picture centred on the main window, and the second tick finds the
 * flag raised and closes the window. Has_Picture decides whether there is anything to show.
 */
#include "windows/shell/TForm_NY.h"
#include "windows/widgets/Window_Placement.h"

#include "core/Clock.h"
#include "core/UI_Events.h"
#include "platform/Picture_Loader.h"
#include "windows/shell/Skins.h"

#include <QFile>
#include <QLabel>
#include <QPixmap>

namespace shell {

namespace {
}

TForm_NY::TForm_NY(QWidget* parent) : QDialog(parent)
{
    setObjectName("Form_NY");
    setWindowTitle(QStringLiteral("Greeting"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(Client_Width, Client_Height);
    Image_NY = new QLabel(this);
    Image_NY->setObjectName("Image_NY");
    Image_NY->setGeometry(0, 0, Client_Width, Client_Height);
    Image_NY->setScaledContents(true);

    QFile f(QStringLiteral(":/greeting/Greeting.jpg"));
    Load_Picture(f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string());

    Timer_NY.setInterval(500);
    connect(&Timer_NY, &QTimer::timeout, this, [this] { Timer_NYTimer(); });
}

TForm_NY::~TForm_NY()
{
}

void TForm_NY::Load_Picture(const std::string& jpeg)
{
    // Decoded here only as a check: bytes that fail leave Jpeg_ empty, which is what Has_Picture
    // tests.
    Jpeg_ = platform::Decode_Jpeg(jpeg).isNull() ? std::string() : jpeg;
    Image_NY->clear();
}

void TForm_NY::Arm_New_Year_Greeting()
{
    if (Greeting_Shown_Flag)
        return;
    Timer_NY.setInterval(500);
    const QDate today = shell::Now().date();
    if (Greeting_Season(today.month(), today.day()))
        Timer_NY.start();
}

void TForm_NY::Timer_NYTimer()
{
    Timer_NY.stop();
    if (Greeting_Shown_Flag) {
        close();
        Image_NY->clear();
        return;
    }
    // Raised before the picture check, so a run without a picture also counts as greeted and is
    // not armed again.
    Greeting_Shown_Flag = 1;
    Timer_NY.setInterval(3000);
    Timer_NY.start();
    // A picture that did not decode: nothing to greet with.
    if (!Has_Picture())
        return;
    if (QWidget* main = Find_Window("Form_OstrelGAS")) {
        const QRect m = main->frameGeometry();
        widgets::Place_Window(this, {m.x() + (m.width() - width()) / 2, m.y() + (m.height() - height()) / 2});
    }
    Image_NY->setPixmap(QPixmap::fromImage(platform::Decode_Jpeg(Jpeg_)));
    show();
}

} // namespace shell
