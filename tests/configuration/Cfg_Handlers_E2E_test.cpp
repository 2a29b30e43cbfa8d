// The Configuration page's handlers end to end: the real page offscreen, the communication programs
// on the real link and port component, and the fake List_Protocol controller on a pseudo-terminal.
#include "Cfg_Test_Fixture.h"

#include "model/Configuration_Services.h"
#include "model/Parameter_Table.h"
#include "windows/TabSheet_Configuration.h"
#include "link/Link.h"
#include "link/Link_Connection.h"
#include "link/Link_Hooks.h"
#include "link/List_Letters.h"
#include "link/List_Link.h"
#include "link/Block_Sequencer.h"
#include "link/Value_Codecs.h"
#include "tools/Param_Controls.h"
#include "support/Fake_List.h"
#include "support/Qt_Wait.h"
#include "support/Temp_Folder.h"
#include "support/Temperature_Table.h"

#include <QDir>

#include <memory>
#include <mutex>
#include <vector>

using namespace configuration;
using namespace test_support;

namespace {

class Cfg_Handlers_E2E : public Cfg_Test {
protected:
    void SetUp() override
    {
        Cfg_Test::SetUp();
        comm::Read_Codes() = comm::Read_Code_Memory();
        shell::state().Start_Folder = folder.Root();
        QDir().mkpath(QString::fromStdString(folder.Root() + "/Config"));
        shell::Settings().CFG_File_Path = folder.Root() + "/Config";
        shell::Settings().CFG_File_Name = "AB123.cfg";
        shell::Settings().Reply_Delay = 10;
        shell::Settings().Show_Dialogs = 0;
        state().Car_File_Named_Flag = 1;
        Use_Linear_Temperature_Table();

        Fake_Identity id;
        id.Generation = Fake_Generation::List;
        id.Name = "Celvaro4";
        id.Version = "4.50";
        id.Config_Length = 128;
        id.Map_Length = 36;
        id.Injector_Length = 4;
        fake = std::make_unique<Fake_Controller>(id);
        ASSERT_TRUE(fake->Ok());
        list = std::make_unique<Fake_List>(id);
        // The first letter of every single write, in the order they arrive.
        list->On_Request = [this](const Bytes& r) {
            if (r.size() > 2 && r[1] == '2') {
                std::lock_guard<std::mutex> lock(order_mutex);
                write_order.push_back(r[2]);
            }
        };
        fake->Register(0x17, list->Protocol());
        fake->Start();

        page = std::make_unique<TabSheet_Configuration>();
        link = std::make_unique<comm::Link>();
        comm::Install_Link_Protocols(*link);
        lp = comm::Active_List_Protocol();
        link->ComPort.Set_Port_Name(fake->Port_Path());
        link->ComPort.Open_Port();
        ASSERT_EQ(comm::state().Port_Open_Flag, 1);
        ASSERT_TRUE(Wait_Polling(8000)) << "connect program did not reach live polling";
    }

    void TearDown() override
    {
        link.reset();
        page.reset();
        list->On_Request = nullptr;
        fake.reset();
        comm::reset_hooks();
        comm::reset_list_state();
        comm::reset_block_state();
        comm::reset_temperature_source();
        Cfg_Test::TearDown();
    }

    bool Wait_Polling(int ms = 5000)
    {
        const int polls = list->Frames('#');
        return Wait_Until(
            [&] {
                return lp->Interpreter.Loaded == comm::Comm_Program_Id::Monitoring_Loop && comm::state().Request_Code == 0 &&
                       comm::state().Pending_Param_Letters.Empty() && list->Frames('#') >= polls + 2;
            },
            ms);
    }
    std::vector<uint8_t> Write_Order()
    {
        std::lock_guard<std::mutex> lock(order_mutex);
        return write_order;
    }
    void Clear_Write_Order()
    {
        std::lock_guard<std::mutex> lock(order_mutex);
        write_order.clear();
    }

    Temp_Folder folder;
    std::unique_ptr<Fake_Controller> fake;
    std::unique_ptr<Fake_List> list;
    std::unique_ptr<TabSheet_Configuration> page;
    std::unique_ptr<comm::Link> link;
    comm::List_Protocol_Class* lp = nullptr;
    std::mutex order_mutex;
    std::vector<uint8_t> write_order;
};

// Four letters asked within one debounce reach the controller each as one single write (its letter
// first, its companions after it), in the order asked, and the controller then holds the values the
// model has.
TEST_F(Cfg_Handlers_E2E, SeveralLettersAskedTogetherAreEachWrittenOnce)
{
    shell::Settings().Transmit_Now = 1;
    ASSERT_TRUE(Wait_Polling());
    Clear_Write_Order();
    // Letter 82 carries the map saving in bit 1 of its second byte, 92 the automatic correction in
    // bit 7 of its second byte, 159 the Mazda option in bit 7 of its first byte: each is turned
    // round from what the controller holds.
    const bool save_map = list->Letter(82)[1] & 0x02, auto_corr = list->Letter(92)[1] & 0x80,
               mazda = list->Letter(159)[0] & 0x80;
    Cfg().Save_Map = !save_map;
    Cfg().Auto_Corr_MAP = !auto_corr;
    Cfg().MAZDA_ON_Inject = !mazda;
    for (uint8_t l : {82, 92, 159, 84, 92, 82})
        CFG_Request_Transmit(l);
    ASSERT_EQ(Pending_Letters(), (std::vector<uint8_t>{82, 92, 159, 84}));
    comm::Timer_Transmit_NowTimer();
    ASSERT_TRUE(Wait_Until([&] { return Write_Order().size() >= 4 && comm::state().Pending_Param_Letters.Empty(); }, 8000));
    ASSERT_TRUE(Wait_Polling());
    EXPECT_EQ(Write_Order(), (std::vector<uint8_t>{82, 92, 159, 84}));
    EXPECT_EQ(bool(list->Letter(82)[1] & 0x02), !save_map);
    EXPECT_EQ(bool(list->Letter(92)[1] & 0x80), !auto_corr);
    EXPECT_EQ(bool(list->Letter(159)[0] & 0x80), !mazda);
}

} // namespace
