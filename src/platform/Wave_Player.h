#pragma once
// Wave-file playback for the event sounds. Playing is asynchronous and a new sound replaces one
// still playing. A missing or unreadable file, or a machine without an audio device, plays nothing
// and is not an error: the callers never wait for a sound.
#include <string>
#include <vector>

namespace platform {

class Wave_Player {
public:
    virtual ~Wave_Player() = default;
    virtual void Play(const std::string& path) = 0;
    virtual void Stop() = 0;
};

// A RIFF wave file whose sound the player can take whole: a "fmt " chunk of plain or floating
// samples and a data chunk that the file holds to its announced end. The decoder waits for ever on
// a data chunk cut short, and while it waits no other sound can be let go, so such a file is never
// handed to it.
bool Playable_Wave_File(const std::string& path);

// The program's player: Qt Multimedia when the build has it, else one that stays silent.
Wave_Player& wave_player();
// Puts another player in its place (tests); nullptr gives the program's player back.
void Set_Wave_Player(Wave_Player* player);

// Keeps what it was asked to play, for tests.
class Recording_Wave_Player : public Wave_Player {
public:
    std::vector<std::string> Played;
    int Stops = 0;
    void Play(const std::string& path) override { Played.push_back(path); }
    void Stop() override { ++Stops; }
};

} // namespace platform
