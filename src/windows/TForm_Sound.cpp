/*
 * Names the sound dialog and makes the latest one reachable through Instance.
 */
#include "windows/TForm_Sound.h"

namespace monitoring {

namespace {
TForm_Sound* Window = nullptr;
}

TForm_Sound::TForm_Sound(QWidget* parent) : QDialog(parent)
{
    setObjectName("Form_Sound");
    setWindowTitle(QStringLiteral("Sound"));
    Window = this;
}

TForm_Sound::~TForm_Sound()
{
    // An older dialog going away leaves a newer one published.
    if (Window == this)
        Window = nullptr;
}

TForm_Sound* TForm_Sound::Instance() { return Window; }

} // namespace monitoring
