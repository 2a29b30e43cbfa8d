// The wave player's part that needs Qt Multimedia, built as a module of its own and loaded when the
// first sound plays: linked into the program, Qt Multimedia and the audio and network libraries it
// brings would be loaded at every start, sound on or off (some 2.5 MB).
#include <QObject>
#include <QSoundEffect>
#include <QString>
#include <QUrl>

// A fresh effect playing the file, owned by `parent`; it loads in the background and starts when
// loaded. Stopped through its stop() slot.
extern "C" Q_DECL_EXPORT QObject* Drovan_Play_Sound(const char* path, QObject* parent)
{
    auto* effect = new QSoundEffect(parent);
    effect->setSource(QUrl::fromLocalFile(QString::fromUtf8(path)));
    effect->play();
    return effect;
}
