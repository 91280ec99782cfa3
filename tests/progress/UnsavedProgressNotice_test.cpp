// The player hears once a run that progress is no longer saved, and the game goes on in memory.
#include "progress/UnsavedProgressNotice.h"

#include "platform/store/Store.h"
#include "platform/ui/Ui.h"
#include "progress/PrefsManager.h"
#include "support/QuietStderr.h"
#include "support/SceneFixture.h"
#include "support/TempStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>

namespace game {
namespace {

class UnsavedProgressNoticeTest : public engine::test::SceneFixture {
protected:
    // Runs before the members are destroyed, so the global pointer is cleared while the store
    // still exists.
    ~UnsavedProgressNoticeTest() override { engine::Store::SetCurrent(nullptr); }

    // The store lives inside the optional and the global pointer refers to it there, so it must
    // not be emptied or replaced while it is current.
    void UseStore(const std::filesystem::path& file) {
        store.emplace(file);
        engine::Store::SetCurrent(&*store);
    }
    // Finds the toast by its object's name, so Install must have run. The check is an EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    engine::Toast& Toast() {
        engine::GameObject* holder = world.Find("UnsavedProgressToast");
        EXPECT_NE(holder, nullptr);
        return *holder->GetComponent<engine::Toast>();
    }
    // A toast that is not showing reads as empty, whatever text its label still holds.
    std::string Shown() {
        engine::Toast& toast = Toast();
        return toast.showing ? toast.label->text : "";
    }

    engine::test::QuietStderr quiet;
    engine::test::TempFolder folder;
    std::optional<engine::Store> store;
};

TEST_F(UnsavedProgressNoticeTest, AStoreThatCannotBeWrittenIsToldOnceAndPlayGoesOn) {
    // A plain file stands where the path below needs a folder, so the database cannot be created
    // there.
    folder.Write("a file", "x");
    UseStore(folder / "a file" / "prefs.sqlite");
    UnsavedProgressNotice::Install(world);
    Frame();
    EXPECT_EQ(Shown(), "Progress cannot be saved: " + store->Problem());
    // Keeps the check above from passing on an empty reason.
    EXPECT_NE(store->Problem(), "");

    PrefsManager::SetCoinsValue(40);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 40) << "kept in memory for the run";
    Step(10);
    EXPECT_EQ(Shown(), "") << "shown once, then gone";
    PrefsManager::SetCoinsValue(50);
    // The toast was seen to be gone before this write, so any text now would be a second notice.
    Step(1);
    EXPECT_EQ(Shown(), "") << "a later unsaved write says nothing more";
}

TEST_F(UnsavedProgressNoticeTest, AStoreThatSavesShowsNothing) {
    UseStore(folder / "prefs.sqlite");
    UnsavedProgressNotice::Install(world);
    PrefsManager::SetCoinsValue(40);
    Step(1);
    EXPECT_EQ(Shown(), "");
}

// Another process holding the file past the store's patience, in the middle of play.
TEST_F(UnsavedProgressNoticeTest, AWriteRefusedDuringPlayShowsTheReason) {
    UseStore(folder / "prefs.sqlite");
    UnsavedProgressNotice::Install(world);
    // This write goes through, so the store is known to work before the lock is taken.
    PrefsManager::SetCoinsValue(40);
    Frame();
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open((folder / "prefs.sqlite").c_str(), &holder), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without changing anything, so the store's
    // next write finds the database locked.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Returns only once the store has given up waiting; the value is then kept in memory, as the
    // 41 read back below shows.
    PrefsManager::SetCoinsValue(41);
    Frame();
    EXPECT_EQ(Shown(), "Progress cannot be saved: database is locked");
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 41);
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
}

}  // namespace
}  // namespace game
