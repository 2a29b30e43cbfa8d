#include "platform/Shell_Open.h"

#include <QByteArray>
#include <QDesktopServices>
#include <QFile>
#include <QUrl>

namespace platform {

Shell_Opener& Shell_Open_Handler()
{
    static Shell_Opener opener = [](const std::string& path) {
        // File names are bytes on disk: decode them as the file system does, not as UTF-8 text.
        const QString local = QFile::decodeName(QByteArray::fromStdString(path));
        QDesktopServices::openUrl(QUrl::fromLocalFile(local));
    };
    return opener;
}

void Shell_Open(const std::string& path)
{
    if (Shell_Open_Handler())
        Shell_Open_Handler()(path);
}

} // namespace platform
