#include "platform/Wave_Player.h"

#include "platform/File_System.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QUrl>

#include <cstdint>

#ifdef DROVAN_HAVE_MULTIMEDIA
#include <QLibrary>
#endif

namespace platform {
namespace {

uint32_t Le32(const char* p)
{
    return uint32_t(uint8_t(p[0])) | uint32_t(uint8_t(p[1])) << 8 | uint32_t(uint8_t(p[2])) << 16 |
           uint32_t(uint8_t(p[3])) << 24;
}
uint16_t Le16(const char* p) { return uint16_t(uint8_t(p[0]) | uint8_t(p[1]) << 8); }

} // namespace

bool Playable_Wave_File(const std::string& path)
{
    QFile file(QString::fromLocal8Bit(path.c_str()));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    char head[12];
    if (file.read(head, 12) != 12 || std::string(head, 4) != "RIFF" || std::string(head + 8, 4) != "WAVE")
        return false;
    bool format_ok = false;
    qint64 at = 12;
    // Chunk by chunk: the format must come before the data, as the decoder reads them.
    while (at + 8 <= size) {
        char chunk[8];
        if (!file.seek(at) || file.read(chunk, 8) != 8)
            return false;
        const std::string id(chunk, 4);
        const qint64 length = Le32(chunk + 4);
        const qint64 body = at + 8;
        if (id == "fmt ") {
            char fmt[16];
            if (length < 16 || file.read(fmt, 16) != 16)
                return false;
            const uint16_t tag = Le16(fmt);
            const uint16_t channels = Le16(fmt + 2);
            const uint16_t bits = Le16(fmt + 14);
            // 1: plain samples, 3: floating point, 0xFFFE: either, named by a sub-format further on.
            format_ok = (tag == 1 || tag == 3 || tag == 0xFFFE) && channels > 0 && bits > 0;
            if (!format_ok)
                return false;
        } else if (id == "data") {
            return format_ok && length > 0 && body + length <= size;
        }
        at = body + length + (length & 1);
    }
    return false;
}

namespace {

class System_Wave_Player : public Wave_Player {
public:
    void Play(const std::string& path) override
    {
        Stop();
#ifdef DROVAN_HAVE_MULTIMEDIA
        // A missing or damaged file would only fill the log with the decoder's complaints, or
        // worse, hold it up (above).
        if (!QCoreApplication::instance() || !File_Exists(path) || !Playable_Wave_File(path))
            return;
        // A fresh effect per sound: the old one is dropped, so the new sound replaces it at once.
        // A bad file or no output device leaves it silent, as does a missing sound module.
        if (auto play = Sound_Module())
            Effect_ = play(path.c_str(), QCoreApplication::instance());
#else
        (void)path;
#endif
    }
    void Stop() override
    {
#ifdef DROVAN_HAVE_MULTIMEDIA
        if (Effect_) {
            QMetaObject::invokeMethod(Effect_, "stop", Qt::DirectConnection);
            Effect_->deleteLater();
        }
        Effect_ = nullptr;
#endif
    }

private:
#ifdef DROVAN_HAVE_MULTIMEDIA
    using Play_Function = QObject* (*)(const char*, QObject*);

    // The module beside the program, else the one the build made (the tests run from elsewhere);
    // looked for once.
    static Play_Function Sound_Module()
    {
        static const Play_Function play = [] {
            for (const QString& dir : {QCoreApplication::applicationDirPath(), QStringLiteral(DROVAN_SOUND_MODULE_DIR)}) {
                QLibrary module(dir + QStringLiteral("/" DROVAN_SOUND_MODULE_NAME));
                if (auto f = reinterpret_cast<Play_Function>(module.resolve("Drovan_Play_Sound")))
                    return f;
            }
            return Play_Function(nullptr);
        }();
        return play;
    }

    QPointer<QObject> Effect_;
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
