// The injector factors between the real main window, offscreen, and the fake controller over a
// pseudo-terminal, in both protocols: Receive shows the controller's factors on the rows, Transmit
// writes the rows' factors (the older generation with its gauge of six steps).
#include "link/Link_State.h"
#include "model/ADJ_Data.h"
#include "model/Calibration_Map.h"
#include "program/TForm_OstrelGAS.h"
#include "support/Live_Program_Rig.h"
#include "tools/ADJ_Factors.h"
#include "tools/CFG_Editors.h"
#include "windows/ADJ_Panel.h"
#include "windows/TabSheet_AutoCalibration.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <string>

using namespace test_support;

namespace {

struct Protocol_Case {
    const char* name;
    Fake_Generation generation;
    const char* version;
};

class ADJ_E2E : public Live_Program_Rig, public ::testing::WithParamInterface<Protocol_Case> {
protected:
    void Start_Linked()
    {
        const Engine_State engine = Idle_Engine(800, 4);
        if (GetParam().generation == Fake_Generation::Block)
            ASSERT_NO_FATAL_FAILURE(Start_Block(engine, GetParam().version));
        else
            ASSERT_NO_FATAL_FAILURE(Start(engine));
        ASSERT_NE(calibration::ADJ_Panel::Instance(), nullptr);
        ASSERT_EQ(calibration::adj_data().ADJ_Row_Count, 4);
    }
    bool Block() const { return GetParam().generation == Fake_Generation::Block; }
    std::array<uint8_t, 8> Controller_Factors()
    {
        if (block)
            return fake->With_Lock([&] { return block->Factors; });
        return list->Factors();
    }
    void Set_Controller_Factors(const std::array<uint8_t, 8>& f)
    {
        if (block)
            fake->With_Lock([&] { block->Factors = f; });
        else
            list->Set_Factors(f);
    }
    static QPushButton* Button(const char* name)
    {
        QWidget* page = shell::TForm_OstrelGAS::Instance()->TabSheet_AutoCalibration->PageControl_ACB->widget(1);
        return page->findChild<QPushButton*>(name);
    }
    static calibration::ADJ_Row& Row(int k) { return calibration::ADJ_Panel::Instance()->Rows[size_t(k - 1)]; }
    static int Factor(int k) { return calibration::map_state().ADJ_Factors[size_t(k - 1)]; }
};

TEST_P(ADJ_E2E, Receive_Shows_The_Controllers_Factors)
{
    ASSERT_NO_FATAL_FAILURE(Start_Linked());
    Set_Controller_Factors({120, 130, 140, 150, 160, 170, 180, 190});
    QPushButton* receive = Button("Button_ACB_Test_Receiv");
    ASSERT_NE(receive, nullptr);
    ASSERT_TRUE(receive->isEnabled());
    QTest::mouseClick(receive, Qt::LeftButton);
    ASSERT_TRUE(Wait_Polling());
    // Four cylinders: four factors come, and the rows show them (factor / 128, two decimals).
    for (const auto& [k, factor, text, position] :
         {std::tuple{1, 120, "0.94", 94}, std::tuple{2, 130, "1.02", 102}, std::tuple{3, 140, "1.09", 109},
          std::tuple{4, 150, "1.17", 117}}) {
        SCOPED_TRACE(k);
        EXPECT_EQ(Factor(k), factor);
        EXPECT_EQ(Row(k).Factor_Text->text(), text);
        EXPECT_EQ(Row(k).Factor_UpDown->value(), position);
    }
    EXPECT_EQ(Factor(5), 128);
}

TEST_P(ADJ_E2E, Transmit_Writes_The_Rows_Factors)
{
    ASSERT_NO_FATAL_FAILURE(Start_Linked());
    const std::array<uint8_t, 8> before = Controller_Factors();
    // By hand: 95 % is Trunc(95 * 1.28 + 0.5) = 122, 104 % 133, 120 % 154; "C" 128.
    Row(1).Factor_UpDown->setValue(95);
    Row(2).Factor_UpDown->setValue(104);
    Row(3).Factor_UpDown->setValue(90);
    QTest::mouseClick(Row(3).Reset_Button, Qt::LeftButton);
    Row(4).Factor_UpDown->setValue(120);
    const int writes = list ? list->Write_Counts()['s'] : 0;
    QPushButton* transmit = Button("Button_ACB_Test_Transmitt");
    ASSERT_NE(transmit, nullptr);
    QTest::mouseClick(transmit, Qt::LeftButton);
    // The older generation's write shows its six steps on the gauge; the newer reports its own.
    const configuration::Control_State& gauge = configuration::Ctl("Gauge_Transmit");
    EXPECT_EQ(gauge.Visible, Block());
    if (Block()) {
        EXPECT_EQ(gauge.Max, 6);
    }
    ASSERT_TRUE(Wait_Polling());
    const std::array<uint8_t, 8> after = Controller_Factors();
    EXPECT_EQ(after[0], 122);
    EXPECT_EQ(after[1], 133);
    EXPECT_EQ(after[2], 128);
    EXPECT_EQ(after[3], 154);
    // Cylinders 5 and 6 travel in the third pair, which four cylinders do not send.
    EXPECT_EQ(after[4], before[4]);
    EXPECT_EQ(after[5], before[5]);
    if (list) {
        EXPECT_EQ(list->Write_Counts()['s'], writes + 1);
        EXPECT_EQ(list->Write_Counts()['u'], 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Protocols, ADJ_E2E,
                         ::testing::Values(Protocol_Case{"List", Fake_Generation::List, "4.50"},
                                           Protocol_Case{"Block", Fake_Generation::Block, "2.30"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
