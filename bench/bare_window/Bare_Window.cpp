// The floor the start-up bench compares the program with: a Qt program that shows one window
// of the main window's size with a tab widget of eight pages and a label, and waits. Given
// --maximised it shows the same window maximised, as the program's main window starts.
#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget w;
    auto* tabs = new QTabWidget(&w);
    tabs->setGeometry(2, 2, 781, 492);
    for (int i = 0; i < 8; ++i)
        tabs->addTab(new QWidget, QString::number(i));
    auto* status = new QLabel("status", &w);
    status->setGeometry(4, 497, 80, 18);
    w.resize(785, 517);
    if (app.arguments().contains(QStringLiteral("--maximised")))
        w.showMaximized();
    else
        w.show();
    return app.exec();
}
