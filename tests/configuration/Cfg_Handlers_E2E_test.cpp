// The Configuration page's handlers end to end: the real page offscreen, the communication programs
// on the real link and port component, and the fake List_Protocol controller on a pseudo-terminal.
#include "Cfg_Link_Rig.h"

#include "model/Configuration_Services.h"
#include "model/Parameter_Table.h"
#include "link/List_Letters.h"
#include "link/Value_Codecs.h"
#include "link/Firmware_Features.h"
#include "program/Served_Windows.h"
#include "tools/link/Param_Controls.h"

#include "tools/configuration/CFG_Handlers.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <memory>
#include <mutex>
#include <vector>

using namespace configuration;
using namespace test_support;

namespace {

class Cfg_Handlers_E2E : public Cfg_Link_Rig {
protected:
    void SetUp() override
    {
        Set_Up_Named_Car();

        // A firmware with the service time, the current emergency count and Lanos; its
        // identification carries the count (bytes 44 and 45).
        Fake_Identity id = List_Identity("4.57");
        id.List_Id_Length = 44;
        // Polling again means every letter asked has been written too.
        letters_sent = true;
        ASSERT_NO_FATAL_FAILURE(Connect_List_Page(id, [this](Fake_List& l) {
            // Its service-time frames carry the speed and blocking byte, as this firmware's do.
            l.Block_Option = comm::Has_Feature(comm::Feature::Gas_Accident_Current, 457);
            // The first letter of every single write, in the order they arrive.
            l.On_Request = [this](const Bytes& r) {
                if (r.size() > 2 && r[1] == '2') {
                    std::lock_guard<std::mutex> lock(order_mutex);
                    write_order.push_back(r[2]);
                }
            };
        }));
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

    std::mutex order_mutex;
    std::vector<uint8_t> write_order;
};

// Four letters asked within one debounce reach the controller each as one single write (its letter
// first, its companions after it), in the order asked, and the controller then holds the values the
// model has.
TEST_F(Cfg_Handlers_E2E, Several_Letters_Asked_Together_Are_Each_Written_Once)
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

// Mono injection chosen on the page withdraws the map's automatic correction, Mazda and Lanos: the
// injection kind and each withdrawn option reach the controller, and it then holds what the page
// shows.
TEST_F(Cfg_Handlers_E2E, Mono_Injection_Withdrawals_All_Reach_The_Controller)
{
    shell::Settings().Transmit_Now = 1;
    // A car file that holds both Mazda and Lanos, sequential injection, map saving and correction.
    Cfg().MonoInject = 0;
    Cfg().NoSequentInject = 0;
    Cfg().Save_Map = 1;
    Cfg().Auto_Corr_MAP = 1;
    Cfg().MAZDA_ON_Inject = 1;
    Cfg().LANOS_ON_Inject = 1;
    Show_CFG();
    for (const char* b : {"CheckBox_CFG_Auto_Corr_Map", "CheckBox_CFG_MAZDA_ON_Inject", "CheckBox_CFG_LANOS_ON_Inject"})
        Ctl(b).Checked = true;
    page->Sync_Controls();
    ASSERT_TRUE(Wait_Polling());
    Clear_Write_Order();

    auto* mono = qobject_cast<QRadioButton*>(page->Control("RadioButton_CFG_MonoInjection"));
    ASSERT_TRUE(mono);
    mono->click();
    EXPECT_EQ(Pending_Letters(), (std::vector<uint8_t>{82, 92, 159, 84}));
    EXPECT_EQ(comm::state().Inject_Mode_Changed_Flag, 1);
    comm::Timer_Transmit_NowTimer();
    ASSERT_TRUE(Wait_Until([&] { return Write_Order().size() >= 4 && comm::state().Pending_Param_Letters.Empty(); }, 8000));
    ASSERT_TRUE(Wait_Polling());
    EXPECT_EQ(Write_Order(), (std::vector<uint8_t>{82, 92, 159, 84}));
    // The bits by hand: 82's second byte has mono injection in bit 2 and map saving in bit 1, 92's
    // second byte the correction in bit 7, 159's first byte Mazda in bit 7, 84's first byte Lanos
    // in bit 3.
    EXPECT_EQ(list->Letter(82)[1] & 0x06, 0x04);
    EXPECT_EQ(list->Letter(92)[1] & 0x80, 0);
    EXPECT_EQ(list->Letter(159)[0] & 0x80, 0);
    EXPECT_EQ(list->Letter(84)[0] & 0x08, 0);

    // Read back into a spoilt model: the controller's values are what the page shows.
    Cfg().MonoInject = 0;
    Cfg().Save_Map = Cfg().Auto_Corr_MAP = Cfg().MAZDA_ON_Inject = Cfg().LANOS_ON_Inject = 1;
    comm::state().Request_Code = comm::Comm_Request_Read_Config;
    ASSERT_TRUE(Wait_Until([&] { return Cfg().MonoInject == 1; }, 5000));
    ASSERT_TRUE(Wait_Polling());
    EXPECT_TRUE(mono->isChecked());
    const std::pair<const char*, uint8_t> shown[] = {{"CheckBox_CFG_Save_Map", Cfg().Save_Map},
                                                     {"CheckBox_CFG_Auto_Corr_Map", Cfg().Auto_Corr_MAP},
                                                     {"CheckBox_CFG_MAZDA_ON_Inject", Cfg().MAZDA_ON_Inject},
                                                     {"CheckBox_CFG_LANOS_ON_Inject", Cfg().LANOS_ON_Inject}};
    for (const auto& [box, value] : shown) {
        auto* cb = qobject_cast<QCheckBox*>(page->Control(box));
        ASSERT_TRUE(cb) << box;
        EXPECT_FALSE(cb->isChecked()) << box;
        EXPECT_EQ(value, 0) << box;
    }
}

// The speed source chosen with immediate transmit off is written at once: it is the controller's
// input signal.
TEST_F(Cfg_Handlers_E2E, Rpm_Source_Is_Written_At_Once_When_Linked)
{
    shell::Settings().Transmit_Now = 0;
    ASSERT_TRUE(Wait_Polling());
    Clear_Write_Order();
    auto* combo = qobject_cast<QComboBox*>(page->Control("ComboBox_CFG_RPM_Source"));
    ASSERT_TRUE(combo);
    // The fourth name of the list travels as index 4 in the second byte of letter 69.
    const int index = 3;
    ASSERT_EQ(combo->itemText(index).toStdString(), state().RPM_Source_List[4]);
    combo->setCurrentIndex(index);
    combo->activated(index);
    EXPECT_EQ(Cfg().RPM_Source, state().RPM_Source_List[4]);
    EXPECT_EQ(Pending_Letters(), (std::vector<uint8_t>{69}));
    comm::Timer_Transmit_NowTimer();
    ASSERT_TRUE(Wait_Until([&] { return !Write_Order().empty(); }, 5000));
    ASSERT_TRUE(Wait_Polling());
    EXPECT_EQ(Write_Order(), (std::vector<uint8_t>{69}));
    EXPECT_EQ(list->Letter(69)[1], 4);

    // A typed name outside the list is refused: the box shows the stored name, nothing is written.
    combo->setEditText("Error");
    combo->lineEdit()->editingFinished();
    EXPECT_EQ(combo->currentText().toStdString(), state().RPM_Source_List[4]);
    EXPECT_EQ(Cfg().RPM_Source, state().RPM_Source_List[4]);
}

// The counter clear reaches the controller as bit 1 of the control word; after the next
// identification the page shows the count the controller then reports: 0.
TEST_F(Cfg_Handlers_E2E, Gas_Accident_Clear_Reaches_The_Controller)
{
    list->Set_Gas_Accident_Count(7);
    // A new identification reads the count.
    link->ComPort.Close_Port();
    link->ComPort.Open_Port();
    ASSERT_TRUE(Wait_Polling(8000));
    auto* edit = qobject_cast<QLineEdit*>(page->Control("Edit_CFG_GAS_Accident_Current"));
    ASSERT_TRUE(edit);
    ASSERT_EQ(edit->text(), "7");

    auto* button = qobject_cast<QPushButton*>(page->Control("Button_CFG_GAS_Accident_Current"));
    ASSERT_TRUE(button);
    button->click();
    EXPECT_EQ(edit->text(), "0");
    ASSERT_TRUE(Wait_Until([&] { return list->Gas_Accident_Count() == 0; }, 5000));
    EXPECT_EQ(list->Control_Word() & 2u, 2u);
    ASSERT_TRUE(Wait_Polling());
    // The bit went once; the link cleared it after the answer.
    EXPECT_EQ(comm::list_state().Control_Word & 2u, 0u);

    // Shown 0 again after the next identification, from the controller's own count.
    edit->setText("?");
    Ctl("Edit_CFG_GAS_Accident_Current").Text = "?";
    link->ComPort.Close_Port();
    link->ComPort.Open_Port();
    ASSERT_TRUE(Wait_Polling(8000));
    EXPECT_EQ(edit->text(), "0");
}

// Service time: Set leaves the controller holding the hours and the hours in minutes; Refresh reads
// them back into the group.
TEST_F(Cfg_Handlers_E2E, Service_Time_Set_And_Refresh)
{
    ASSERT_TRUE(Wait_Polling());
    auto* hours = qobject_cast<QSpinBox*>(page->Control("UpDown_CFG_ST_Set"));
    ASSERT_TRUE(hours);
    hours->setValue(250);
    EXPECT_EQ(Cfg().Service_Time, 250);
    auto* set = qobject_cast<QPushButton*>(page->Control("Button_CFG_ST_Set"));
    ASSERT_TRUE(set);
    set->click();
    EXPECT_EQ(Cfg().Service_Time_Cnt, 15000);
    ASSERT_TRUE(Wait_Until([&] { return list->Service_Time().Hours == 250; }, 5000));
    EXPECT_EQ(list->Service_Time().Minutes, 15000u);
    ASSERT_TRUE(Wait_Polling());

    // The page forgets; Refresh reads the controller's values back into the group.
    Cfg().Service_Time = 0;
    Cfg().Service_Time_Cnt = 0;
    Show_Service_Time();
    page->Sync_Controls();
    ASSERT_EQ(hours->value(), 0);
    auto* refresh = qobject_cast<QPushButton*>(page->Control("Button_CFG_ST_Refresh"));
    ASSERT_TRUE(refresh);
    refresh->click();
    ASSERT_TRUE(Wait_Until([&] { return Cfg().Service_Time == 250; }, 5000));
    ASSERT_TRUE(Wait_Polling());
    EXPECT_EQ(Cfg().Service_Time_Cnt, 15000);
    EXPECT_EQ(hours->value(), 250);
}

// Option rows through the page: a click on the box and then on its caption. The field follows, the
// row's letter goes once after the debounce (none for the digital level input), and the marks
// follow where the row has them.
TEST_F(Cfg_Handlers_E2E, Option_Rows_Clicked_On_Box_And_Caption)
{
    shell::Settings().Transmit_Now = 1;
    shell::Settings().Skin_On = 0;
    struct Case {
        const char* box;
        const char* caption;
        const char* field;
        uint8_t letter;  // 0: none
        int byte, mask;  // where the controller keeps the flag (by hand)
        bool marked;     // marks: the box is coloured while its flag differs from the factory's
    } cases[] = {
        {"CheckBox_CFG_GP_Buzzer", "Label_CFG_GP_Buzzer", "GP_Buzzer", 84, 0, 0x80, true},
        {"CheckBox_CFG_Save_Map", "Label_CFG_Save_Map", "Save_Map", 82, 1, 0x02, true},
        {"CheckBox_CFG_Inject_SC", "Label_CFG_Inject_SC", "Inject_SC", 159, 0, 0x08, true},
        {"CheckBox_CFG_Inject_Auto", "Label_CFG_Inject_Auto", "Inject_Auto", 92, 1, 0x40, true},
        {"CheckBox_CFG_Level_Low", "Label_CFG_Level_Low", "Level_Low", 84, 0, 0x40, false},
        {"CheckBox_CFG_Level_DIN1", "Label_CFG_Level_DIN1", "Level_DIN1", 0, 1, 0x40, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        auto* box = qobject_cast<QCheckBox*>(page->Control(c.box));
        ASSERT_TRUE(box);
        const Param_Desc* field = Find_Param(c.field);
        ASSERT_TRUE(field);
        for (bool by_caption : {false, true}) {
            SCOPED_TRACE(by_caption ? "caption" : "box");
            ASSERT_TRUE(Wait_Polling());
            comm::Timer_Transmit_SaveTimer();
            page->Sync_Controls();
            ASSERT_TRUE(box->isEnabled());
            Clear_Write_Order();
            const bool before = box->isChecked();
            const auto held = list->Letter(c.letter ? c.letter : 159);
            if (by_caption) {
                Caption_Click(c.caption);
                page->Sync_Controls();
            } else {
                box->click();
            }
            EXPECT_NE(box->isChecked(), before);
            EXPECT_EQ(field->field.Get_Int(Cfg()), box->isChecked() ? 1 : 0);
            const bool differs = field->field.Get_Int(Cfg()) != Param_Mark_Reference(*field, Cfg());
            EXPECT_EQ(Ctl(c.box).Color == Mark_Color::Not_Default, c.marked && differs);
            EXPECT_EQ(Pending_Letters(), Letters_Of(c.letter));
            comm::Timer_Transmit_NowTimer();
            if (c.letter) {
                ASSERT_TRUE(Wait_Until([&] { return !Write_Order().empty(); }, 5000));
                ASSERT_TRUE(Wait_Polling());
                EXPECT_EQ(Write_Order(), (std::vector<uint8_t>{c.letter}));
                EXPECT_EQ(bool(list->Letter(c.letter)[size_t(c.byte)] & c.mask), box->isChecked());
            } else {
                ASSERT_TRUE(Wait_Polling());
                EXPECT_TRUE(Write_Order().empty());
                EXPECT_EQ(list->Letter(159), held);
            }
        }
    }
}

// The older generation (Block_Protocol, firmware 2.30) with the page: a few rows again.
class Cfg_Handlers_Block_E2E : public Cfg_Link_Rig {
protected:
    void SetUp() override
    {
        Cfg_Test::SetUp();
        Use_Test_Folder(60);
        shell::Settings().Transmit_Now = 1;
        shell::Settings().Skin_On = 0;

        ASSERT_NO_FATAL_FAILURE(Start_Block_Fake(Fake_Identity{.Version = "2.30"}));
        page = std::make_unique<TabSheet_Configuration>();
        program::Served().Configuration = page.get();
        Bind_Block_Link();
        ASSERT_NO_FATAL_FAILURE(Open_Fake_Port());
        ASSERT_NO_FATAL_FAILURE(Start_Block_Polling(false));
    }
};

TEST_F(Cfg_Handlers_Block_E2E, Option_Rows_Write_Their_Letter_Once)
{
    struct Case {
        const char* box;
        uint8_t letter;
        int byte, mask;  // where the controller keeps the flag (by hand)
    } cases[] = {
        {"CheckBox_CFG_GP_Buzzer", 'T', 0, 0x80},
        {"CheckBox_CFG_Save_Map", 'R', 1, 0x02},
        {"CheckBox_CFG_Level_Low", 'T', 0, 0x40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        auto* box = qobject_cast<QCheckBox*>(page->Control(c.box));
        ASSERT_TRUE(box);
        comm::Timer_Transmit_SaveTimer();
        page->Sync_Controls();
        ASSERT_TRUE(box->isEnabled());
        fake->Clear_Exchanges();
        box->click();
        EXPECT_EQ(Pending_Letters(), Letters_Of(c.letter));
        comm::Timer_Transmit_NowTimer();
        ASSERT_TRUE(Wait_Until([&] { return Requests_Of(c.letter) == 1; }, 3000));
        // One write only: the conversation goes back to polling.
        const size_t written = fake->Exchange_Count();
        ASSERT_TRUE(Wait_Until([&] { return fake->Exchange_Count() >= written + 2; }, 3000));
        EXPECT_EQ(Requests_Of(c.letter), 1u);
        EXPECT_EQ(bool(Fake_Letter(c.letter)[size_t(c.byte)] & c.mask), box->isChecked());
    }
}

// Mono injection's withdrawals on the older generation: 82 (the kind and the map saving), 92 (the
// correction) and 84 (Lanos) go one per reply, each once.
TEST_F(Cfg_Handlers_Block_E2E, Mono_Injection_Writes_The_Letters_This_Controller_Has)
{
    Ctl("CheckBox_CFG_Save_Map").Checked = true;
    Ctl("CheckBox_CFG_LANOS_ON_Inject").Checked = true;
    Ctl("CheckBox_CFG_Auto_Corr_Map").Checked = true;
    Cfg().Save_Map = Cfg().LANOS_ON_Inject = Cfg().Auto_Corr_MAP = 1;
    page->Sync_Controls();
    fake->Clear_Exchanges();
    auto* mono = qobject_cast<QRadioButton*>(page->Control("RadioButton_CFG_MonoInjection"));
    ASSERT_TRUE(mono);
    mono->click();
    EXPECT_EQ(Pending_Letters(), (std::vector<uint8_t>{82, 92, 84}));
    comm::Timer_Transmit_NowTimer();
    ASSERT_TRUE(Wait_Until([&] { return Requests_Of('T') == 1 && comm::state().Pending_Param_Letters.Empty(); }, 5000));
    EXPECT_EQ(Requests_Of('R'), 1u);
    EXPECT_EQ(Requests_Of('\\'), 1u);
    // 82's second byte: mono injection in bit 2, map saving in bit 1; 84's first byte: Lanos in bit 3.
    EXPECT_EQ(Fake_Letter('R')[1] & 0x06, 0x04);
    EXPECT_EQ(Fake_Letter('T')[0] & 0x08, 0);
}

} // namespace
