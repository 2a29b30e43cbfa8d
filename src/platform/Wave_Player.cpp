#include "platform/Wave_Player.h"

#include "platform/File_System.h"

#include <QCoreApplication>
#include <QPointer>
#include <QUrl>

#ifdef DROVAN_HAVE_MULTIMEDIA
#include <QSoundEffect>
#endif

namespace platform {
namespace {

class System_Wave_Player : public Wave_Player {
public:
    void Play(const std::string& path) override
    {
        Stop();
#ifdef DROVAN_HAVE_MULTIMEDIA
        // A missing file would only fill the log with the decoder's complaints.
        if (!QCoreApplication::instance() || !File_Exists(path))
            return;
        // A fresh effect per sound: the old one is dropped, so the new sound replaces it at once.
        // QSoundEffect loads in the background and starts when loaded; a bad file or no output
        // device leaves it silent.
        Effect_ = new QSoundEffect(QCoreApplication::instance());
        Effect_->setSource(QUrl::fromLocalFile(QString::fromStdString(path)));
        Effect_->play();
#else
        (void)path;
#endif
    }
    void Stop() override
    {
#ifdef DROVAN_HAVE_MULTIMEDIA
        if (Effect_) {
            Effect_->stop();
            Effect_->deleteLater();
        }
        Effect_ = nullptr;
#endif
    }

private:
#ifdef DROVAN_HAVE_MULTIMEDIA
    QPointer<QSoundEffect> Effect_;
#endif
};

Wave_Player* Current = nullptr;

} // namespace

Wave_Player& wave_player()
{
    static System_Wave_Player system_player;
    return Current ? *Current : system_player;
}

void Set_Wave_Player(Wave_Player* player) { Current = player; }

} // namespace platform
