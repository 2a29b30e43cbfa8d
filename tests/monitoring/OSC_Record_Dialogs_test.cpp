// The three-way question and the file chooser the recording asks through: nobody answering
// changes nothing, an installed answer is what the caller gets, and the program's own dialog is
// set up as asked.
#include "core/File_Chooser.h"
#include "core/Shell_State.h"
#include "windows/shell/File_Dialogs.h"

#include <QFileDialog>
#include <gtest/gtest.h>

// Checks three states of the two handlers in turn: as found at the start, set to null, and set to
// a lambda. The handler functions give references to shared state, so assigning to their result
// installs a handler for later callers too.
TEST(OSC_Record_Prompts, Unanswered_Means_Cancel_And_An_Answer_Passes_Through)
{
    // Copies, put back at the end. The checks between are EXPECT, not ASSERT, so a failed one
    // still reaches the restore.
    const shell::Yes_No_Cancel_Prompt saved_prompt = shell::Ask_Yes_No_Cancel_Handler();
    const shell::File_Chooser saved_chooser = shell::File_Chooser_Handler();

    EXPECT_EQ(shell::Ask_Yes_No_Cancel("c", "q"), shell::Yes_No_Cancel::Cancel);
    EXPECT_EQ(shell::Choose_File({}), "");
    shell::Ask_Yes_No_Cancel_Handler() = nullptr;
    shell::File_Chooser_Handler() = nullptr;
    EXPECT_EQ(shell::Ask_Yes_No_Cancel("c", "q"), shell::Yes_No_Cancel::Cancel);
    EXPECT_EQ(shell::Choose_File({}), "");

    // Caption and question are joined with a bar, so swapped arguments would show.
    std::string asked;
    for (shell::Yes_No_Cancel a : {shell::Yes_No_Cancel::Yes, shell::Yes_No_Cancel::No, shell::Yes_No_Cancel::Cancel}) {
        // Captures a and asked by reference, so this handler must not be called once the loop and
        // the test are over.
        shell::Ask_Yes_No_Cancel_Handler() = [&](const std::string& c, const std::string& q) {
            asked = c + "|" + q;
            return a;
        };
        EXPECT_EQ(shell::Ask_Yes_No_Cancel("Title", "File Exist."), a);
        EXPECT_EQ(asked, "Title|File Exist.");
    }
    shell::File_Chooser_Handler() = [](const shell::File_Choice& c) { return c.Folder + "/" + c.File_Name; };
    EXPECT_EQ(shell::Choose_File({true, "/tmp", "a.osc", "", "osc", false}), "/tmp/a.osc");

    shell::Ask_Yes_No_Cancel_Handler() = saved_prompt;
    shell::File_Chooser_Handler() = saved_chooser;
}

TEST(OSC_Record_Prompts, The_Programs_Dialog_Is_Set_Up_As_Asked)
{
    // Saving may name a new file, opening needs an existing one.
    struct Case {
        bool save, confirm;
        QFileDialog::AcceptMode mode;
        QFileDialog::FileMode files;
    } cases[] = {
        {true, false, QFileDialog::AcceptSave, QFileDialog::AnyFile},
        {true, true, QFileDialog::AcceptSave, QFileDialog::AnyFile},
        {false, true, QFileDialog::AcceptOpen, QFileDialog::ExistingFile},
    };
    for (const Case& c : cases) {
        shell::File_Choice choice{c.save, "/tmp", "drive.osc", "oscilloscope files (*.osc)", "osc", c.confirm};
        // The dialog is only built and queried, never shown.
        auto d = shell::Make_File_Dialog(choice);
        EXPECT_TRUE(d->testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(d->acceptMode(), c.mode);
        EXPECT_EQ(d->fileMode(), c.files);
        // The option is a negative: confirm true expects it unset, confirm false expects it set.
        EXPECT_EQ(d->testOption(QFileDialog::DontConfirmOverwrite), !c.confirm);
        EXPECT_EQ(d->defaultSuffix(), "osc");
        EXPECT_EQ(d->nameFilters(), QStringList{"oscilloscope files (*.osc)"});
        EXPECT_EQ(d->directory().absolutePath(), "/tmp");
    }
}
