#pragma once
// The fake controller started as the tests use it: the newer generation's identity, and a fake of
// either generation registered at its address and answering on its pseudo-terminal.
#include "support/Fake_Block.h"
#include "support/Fake_Controller.h"
#include "support/Fake_List.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace test_support {

// A newer-generation (List_Protocol) controller of this version, with the lengths it announces
// (Fake_List::Identity_Of).
inline Fake_Identity List_Identity(const std::string& version = "4.50", const std::string& name = "Celvaro4")
{
    return Fake_List::Identity_Of(version, name);
}

// A started List_Protocol fake of this identity at 0x17; `prepare` sets it up before it answers.
inline void Start_List_Fake(std::unique_ptr<Fake_Controller>& fake, std::unique_ptr<Fake_List>& list,
                            const Fake_Identity& id, const std::function<void(Fake_List&)>& prepare = {})
{
    fake = std::make_unique<Fake_Controller>(id);
    ASSERT_TRUE(fake->Ok());
    list = std::make_unique<Fake_List>(id);
    if (prepare)
        prepare(*list);
    fake->Register(0x17, list->Protocol());
    fake->Start();
}

// A started Block_Protocol fake of this identity at 0x35; `prepare` sets it up before it answers.
inline void Start_Block_Fake(std::unique_ptr<Fake_Controller>& fake, std::unique_ptr<Fake_Block>& block,
                             const Fake_Identity& id, const std::function<void(Fake_Block&)>& prepare = {})
{
    block = std::make_unique<Fake_Block>(id);
    if (prepare)
        prepare(*block);
    fake = std::make_unique<Fake_Controller>(id);
    ASSERT_TRUE(fake->Ok());
    // Answers under the controller's lock, so a test reads and changes the block through With_Lock.
    fake->Register(0x35, block->Protocol(*fake));
    fake->Start();
}

// A Block_Protocol identity of the older generation's usual version.
inline Fake_Identity Block_Identity()
{
    Fake_Identity id;
    id.Generation = Fake_Generation::Block;
    id.Version = "2.30";
    return id;
}

// A controller of either generation on its own pseudo-terminal.
struct Fake_Of_Generation {
    explicit Fake_Of_Generation(const Fake_Identity& id)
    {
        if (id.Generation == Fake_Generation::Block)
            Start_Block_Fake(fake, block, id);
        else
            Start_List_Fake(fake, list, id);
    }
    ~Fake_Of_Generation()
    {
        if (fake)
            fake->Stop();
    }
    std::unique_ptr<Fake_Controller> fake;
    std::unique_ptr<Fake_Block> block;
    std::unique_ptr<Fake_List> list;
};

// A port that never answers: requests of either header are taken as requests and left unanswered.
inline std::unique_ptr<Fake_Controller> Silent_Port()
{
    auto f = std::make_unique<Fake_Controller>();
    f->Answer_All_Headers(true);
    f->Go_Silent(true);
    f->Start();
    return f;
}

} // namespace test_support

