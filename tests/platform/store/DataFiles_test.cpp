// The data folder's files: only bare names inside the folder are taken, a write replaces the file
// whole through a temporary one and leaves nothing else behind, a failed write keeps the old file.
#include "platform/store/DataFiles.h"

#include "support/TempStore.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

namespace engine {
namespace {

TEST(DataFilesTest, OnlyBareNamesInsideTheFolder) {
    for (const char* name : {"Promkit_NativeAds.json", "MoreAppIcon_12.png", "a-b.c"}) EXPECT_TRUE(DataFiles::IsFileName(name)) << name;
    for (const char* name : {"", ".", "..", "../x", "/etc/passwd", "a/b", "a\\b", "x\n", "é.png", "a b"}) {
        EXPECT_FALSE(DataFiles::IsFileName(name)) << name;
    }
    test::TempFolder folder;
    const DataFiles files(folder.Path());
    EXPECT_FALSE(files.Write("../escape.json", "x"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path().parent_path() / "escape.json"));
    EXPECT_FALSE(files.Read("/etc/passwd", 1 << 20));
}

TEST(DataFilesTest, AWriteReplacesTheWholeFileAndLeavesNothingElse) {
    test::TempFolder folder;
    const DataFiles files(folder.Path());
    ASSERT_TRUE(files.Write("c.json", "first, and longer"));
    ASSERT_TRUE(files.Write("c.json", "second"));
    EXPECT_EQ(files.Read("c.json", 100), "second");
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path())) ++count;
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(files.Read("c.json", 3));  // over the cap: nothing
    EXPECT_TRUE(files.Remove("c.json"));
    EXPECT_FALSE(files.Exists("c.json"));
    EXPECT_TRUE(files.Remove("c.json"));  // already gone
}

TEST(DataFilesTest, AFailedWriteKeepsTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    test::TempFolder folder;
    const DataFiles files(folder.Path());
    ASSERT_TRUE(files.Write("c.json", "old"));
    ::chmod(folder.Path().c_str(), 0555);
    std::string why;
    EXPECT_FALSE(files.Write("c.json", "new", &why));
    ::chmod(folder.Path().c_str(), 0755);
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(files.Read("c.json", 100), "old");
}

}  // namespace
}  // namespace engine
