#include "windows/TForm_Sound.h"

namespace monitoring {

TForm_Sound::TForm_Sound(QWidget* parent) : QDialog(parent)
{
    setObjectName("Form_Sound");
    setWindowTitle(QStringLiteral("Sound"));
}

} // namespace monitoring
