#pragma once
// The controller's boot loader for the fake controller (header 0xF1). It answers polls with its
// version x 100 and device letter, acknowledges announces and data frames, checks each announce's
// kind bits and length against the data frame that follows, and keeps what it received. Its frame
// layouts are written down here by hand; nothing is shared with the program.
//
// Use: Fake_Boot_Loader boot(5, 'E'); controller.Register(0xF1, boot.Protocol());
// It answers at once, or only after a List_Protocol controller has been sent to it
// (Wake_After_List): the injectors released, then eight live requests.
#include "support/Fake_Controller.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace test_support {

class Fake_List;

class Fake_Boot_Loader {
public:
    Fake_Boot_Loader(uint8_t version_x100, char letter);

    Fake_Protocol Protocol();
    std::optional<Bytes> Answer(const Bytes& request);
    size_t Request_Length(const Bytes& head);

    // Asleep until the List controller has seen the work-mode frame that releases the injectors
    // followed by eight live requests (the exchange that sends it to its boot loader).
    void Wake_After_List(Fake_List& list);
    bool Awake();

    // A record as it came: the announce's kind byte and length byte, and the data frame's bytes
    // between its command and its sum.
    struct Record {
        uint8_t Kind_Byte = 0;
        uint8_t Length_Byte = 0;
        Bytes Data;
        bool operator==(const Record&) const = default;
    };
    // The records of the last upload: those since the last poll before them. A record sent again
    // after its acknowledgement was lost replaces the copy it repeats.
    std::vector<Record> Upload();
    // Every data frame taken, repeats included, and the number of uploads begun; polls received,
    // answered or not.
    size_t Data_Frames();
    int Uploads_Begun();
    int Polls();
    // Broken rules seen: an announce's kind bits or length that do not fit its data frame, a data
    // length no record header of the device gives, a data frame without an announce. A wrong
    // record is acknowledged all the same (the program waits only for the acknowledgement). Empty
    // while the program kept to the protocol.
    std::vector<std::string> Errors();
    // The version text ("d.dd") of the info record the last upload carried, empty without one.
    std::string Image_Version();

    // Faults. The next `count` frames of `command`, after `skip` more of them, get no answer.
    void Drop(uint8_t command, int skip = 0, int count = 1);
    void Clear_Drops();
    // No answer at all (the ignition off); back on, possibly as another boot loader.
    void Power_Off();
    void Power_On(uint8_t version_x100, char letter);
    void Power_On();
    // Answers every frame with a wrong sum.
    void Bad_Sums(bool on);
    // Silent mid-image (its supply dips): once `data_frames` more data frames are taken, nothing
    // is answered until `polls` polls have come; the poll after them is answered. The span is
    // counted in the program's polls, so it lasts as long as the program keeps polling.
    void Fall_Silent(size_t data_frames, int polls);

private:
    std::mutex mutex_;
    uint8_t version_;
    char letter_;
    bool awake_ = true;
    bool powered_ = true;
    bool bad_sums_ = false;
    // Fall_Silent: from this many data frames taken on; polls still to go unanswered.
    size_t silent_from_ = SIZE_MAX;
    int silent_polls_ = 0;
    // The announce waiting for its data frame.
    bool announced_ = false;
    Record pending_;
    bool last_unanswered_ = false;
    bool last_announce_unanswered_ = false;
    bool new_pass_ = true;
    std::vector<Record> pass_;
    size_t data_frames_ = 0;
    int uploads_ = 0;
    int polls_ = 0;
    std::vector<std::string> errors_;
    struct Drop_Rule { uint8_t Command; int Skip; int Count; };
    std::vector<Drop_Rule> drops_;
    // Wake-up by the List controller's exchange.
    int live_after_release_ = -1;

    bool Dropped(uint8_t command);
    void Check_Announce(const Bytes& r);
    void Check_Data(const Bytes& r);
};

} // namespace test_support
