// The atomic save as its callers meet it when the disk refuses: the old file stays whole, and the
// reason names the file the caller asked for, never the helper's temporary one. A file's stamp,
// which lets a reader skip a file it read before.
#include "platform/File_System.h"
#include "support/Temp_Folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace {

// Each case stands in for a folder the program may not write into; they fail for root as well,
// which ignores a folder's write bits.
TEST(Atomic_Write_File, A_Refused_Save_Names_The_Chosen_File_And_Keeps_The_Old_One)
{
    Temp_Folder dir;
    const struct {
        const char* what;
        const char* file;  // the file the caller saves
        const char* old;   // its bytes before, or nullptr when it does not exist
        const char* block; // a folder made to stand in the way
    } cases[] = {
        {"the file's folder is a file", "Folder_Is_A_File/Drovan.ini", nullptr, nullptr},
        {"a folder holds the temporary file's place", "Config/car1.cfg", "PG_Temper 45 {old}\r\n",
         "Config/car1.cfg.tmp~"},
        {"a folder holds the temporary file's place, no old file", "Drovan.ini", nullptr, "Drovan.ini.tmp~"},
    };
    dir.Write("Folder_Is_A_File", "not a folder");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.Path(c.file);
        if (c.old)
            dir.Write(c.file, c.old);
        if (c.block)
            std::filesystem::create_directories(dir.Path(c.block) + "/x");
        std::string error;
        EXPECT_FALSE(platform::Atomic_Write_File(path, "new bytes\r\n", &error));
        EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
        EXPECT_GT(error.size(), path.size() + 2) << "the system's reason follows the name";
        EXPECT_EQ(error.find(".tmp~"), std::string::npos) << error;
        if (c.old)
            EXPECT_EQ(dir.Read(c.file), c.old);
        else
            EXPECT_FALSE(platform::File_Exists(path));
    }
}

// A stamp is trusted only for a file that had not changed for a while when it was taken: putting the
// modification time back changes the change time, which cannot be put back.
TEST(File_Stamp, A_File_Just_Written_Or_Touched_Is_Not_Settled_And_A_Replaced_One_Differs)
{
    Temp_Folder dir;
    const std::string path = dir.Write("Drovan.ini", "A 1 {}\r\n");
    platform::File_Stamp stamped, read;
    ASSERT_TRUE(platform::Stamp_File(path, stamped));
    std::string bytes;
    ASSERT_TRUE(platform::Read_File(path, bytes, nullptr, &read));
    EXPECT_EQ(bytes, "A 1 {}\r\n");
    EXPECT_TRUE(read.Same_File_State(stamped));
    EXPECT_EQ(read.Size, 8);
    EXPECT_FALSE(read.Settled());

    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) - std::chrono::hours(1));
    ASSERT_TRUE(platform::Stamp_File(path, stamped));
    EXPECT_FALSE(stamped.Same_File_State(read));
    EXPECT_FALSE(stamped.Settled()) << "the change time is now";

    // The same bytes and modification time in another file put in its place.
    const auto modified = std::filesystem::last_write_time(path);
    dir.Write("Drovan.new", "A 1 {}\r\n");
    std::filesystem::last_write_time(dir.Path("Drovan.new"), modified);
    platform::File_Stamp before = stamped;
    std::filesystem::rename(dir.Path("Drovan.new"), path);
    ASSERT_TRUE(platform::Stamp_File(path, stamped));
    EXPECT_FALSE(stamped.Same_File_State(before));

    // No file, or a folder: no stamp.
    EXPECT_FALSE(platform::Stamp_File(dir.Path("missing.ini"), stamped));
    EXPECT_FALSE(platform::Stamp_File(dir.Root(), stamped));
}

} // namespace
