// A car file saved from a linked controller of either generation, end to end: the real port
// component against the fake controller on a pseudo-terminal fills the model as a read does, the
// file is saved, and the next start loads it into a fresh model. What the program took from the
// controller comes back as it was, without a word, and the next save writes the same bytes.
#include "Cfg_Link_Rig.h"

#include "model/Car_Config_File.h"
#include "model/Configuration_Services.h"
#include "model/Parameter_Table.h"
#include "core/Show_Message.h"

#include <QFile>

using namespace configuration;
using namespace test_support;

namespace {

std::string Differences_Car_File_Round_Trip_E2E(const Configuration_Class& got, const Configuration_Class& want)
{
    std::string out;
    for (const Param_Desc& row : Parameter_Table()) {
        // The car number last exchanged with a controller is no part of a car file.
        if (std::string_view(row.name) == "Car_File_Base")
            continue;
        const bool same = row.field.is_text() ? row.field.Get_Text(got) == row.field.Get_Text(want)
                                              : row.field.Get_Int(got) == row.field.Get_Int(want);
        if (!same)
            out += std::string(" ") + row.name + " " +
                   (row.field.is_text() ? row.field.Get_Text(got) : std::to_string(row.field.Get_Int(got))) +
                   " (" + (row.field.is_text() ? row.field.Get_Text(want) : std::to_string(row.field.Get_Int(want))) +
                   ")";
    }
    return out;
}

class Car_File_Round_Trip_E2E : public Cfg_Link_Rig, public ::testing::WithParamInterface<const char*> {
protected:
    bool List_Generation() const { return std::string(GetParam()) == "4.56"; }

    // The model as the controller of this generation fills it: a List_Protocol controller's connect
    // program reads the configuration; the older generation's is read by the page's Receive.
    void Read_From_Controller()
    {
        Set_Up_Named_Car();
        if (List_Generation()) {
            ASSERT_NO_FATAL_FAILURE(Connect_List_Page(List_Identity(GetParam())));
            return;
        }
        ASSERT_NO_FATAL_FAILURE(Start_Block_Fake(Block_Identity()));
        Bind_Block_Link();
        ASSERT_NO_FATAL_FAILURE(Open_Fake_Port());
        ASSERT_NO_FATAL_FAILURE(Start_Block_Polling(true));
        // The model's name for the controller, as its identification gives it.
        comm::Parse_Firmware_Version();
        ASSERT_TRUE(Receive());
    }
    // The current car file: a read names it after the controller's car number.
    std::string File_Bytes()
    {
        QFile f(QString::fromStdString(Current_CFG_Path()));
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    }
};

TEST_P(Car_File_Round_Trip_E2E, A_File_Saved_From_The_Controller_Loads_Back_As_Saved_At_The_Next_Start)
{
    ASSERT_NO_FATAL_FAILURE(Read_From_Controller());
    ASSERT_TRUE(Save_Car_Config_File()) << state().Last_File_Error;
    const Configuration_Class saved = Cfg();
    const std::string bytes = File_Bytes();
    ASSERT_FALSE(bytes.empty());

    // The next start: no link, a fresh model that loads the last car file.
    link.reset();
    comm::state().Link_Up_Flag = 0;
    comm::state().Firmware_Version = 0;
    shell::reset_message_state();
    state().Last_File_Error.clear();
    Init_Configuration();
    EXPECT_EQ(state().Last_File_Error, "");
    EXPECT_EQ(shell::message_state().Message_Kind, 0) << shell::message_state().Message_Text;
    EXPECT_EQ(Differences_Car_File_Round_Trip_E2E(Cfg(), saved), "");

    ASSERT_TRUE(Save_Car_Config_File()) << state().Last_File_Error;
    EXPECT_EQ(File_Bytes(), bytes);
}

INSTANTIATE_TEST_SUITE_P(Generations, Car_File_Round_Trip_E2E, ::testing::Values("4.56", "2.30"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param) == "4.56" ? std::string("List_456")
                                                                      : std::string("Block_230");
                         });

} // namespace
