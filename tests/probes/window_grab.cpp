// Writes a window of the X display as a PNG file, as it shows on the screen:
//   window_grab <window id> <file.png>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 3 || !QGuiApplication::primaryScreen())
        return 2;
    bool ok = false;
    const WId window = arguments.at(1).toULongLong(&ok, 0);
    if (!ok)
        return 2;
    const QPixmap picture = QGuiApplication::primaryScreen()->grabWindow(window);
    return !picture.isNull() && picture.save(arguments.at(2), "PNG") ? 0 : 1;
}
