// The promoters against a catalogue server the test starts on 127.0.0.1: first runs, updates,
// same versions, the slot and the list, and servers that misbehave. A misbehaving server is
// refused with one line naming why, the cache stays as it was, and frames go on meanwhile (the
// longest frame of each download is recorded as a test property, not asserted).
#include "services/NativeAdsHandler.h"

#include "services/GameLink2Handler.h"
#include "services/GameLink3Handler.h"
#include "services/IconLinkHandler.h"
#include "services/MoreAppsHandler.h"
#include "services/MoreAppsItemLoader.h"
#include "services/SelfCrossPromotionHandler.h"

#include "platform/core/Core.h"
#include "platform/engine/Browser.h"
#include "platform/store/DataFiles.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/UiImages.h"
#include "platform/ui/Widgets.h"
#include "support/LocalHttpServer.h"
#include "support/SceneFixture.h"
#include "support/TempStore.h"
#include "support/TestPng.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <utility>
#include <vector>

namespace game {
namespace {

using engine::test::LocalHttpServer;
using engine::test::Png;

// The promoters get this as their own app id; a catalogue entry carrying it must not be offered in
// the slot or the list.
constexpr const char* kOwnId = "com.washtown.game";
constexpr const char* kStore = "https://store.test/details";

// Gives each test a scene, an empty data folder, a local server and a recorder for opened links. A
// test sets the server's answers and any cache first, then calls Make and runs frames with Settle.
class PromoTest : public engine::test::SceneFixture {
protected:
    // Input, clicks, physics and audio are switched off; the network is not, because the downloads
    // go through engine.Http().
    PromoTest() : SceneFixture(engine::EngineOptions{.input = false, .clicks = false, .physics = false, .audio = false}) {
        engine::DataFiles::SetCurrent(&files);
        // The update check is remembered per class for the whole run, so without this reset a test
        // would find the check already used up by an earlier one and see no download.
        NativeAdsHandler::ResetRun();
        // Links are recorded instead of opened, and reporting true tells the caller that the link
        // opened.
        previousOpener = engine::Browser::SetOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        // The icons differ in colour and size, so comparing a cached file byte for byte tells
        // which one was stored.
        server.Set("/a.png", {.body = Png(8, 8, 0xff0000ffu)});
        server.Set("/b.png", {.body = Png(8, 8, 0x00ff00ffu)});
        server.Set("/c.png", {.body = Png(8, 8, 0x0000ffffu)});
        server.Set("/own.png", {.body = Png(4, 4)});
    }
    // The opener captures this fixture and the data files are its member, so both globals must be
    // put back before the members go.
    ~PromoTest() override {
        engine::Browser::SetOpener(previousOpener);
        engine::DataFiles::SetCurrent(nullptr);
    }

    // A catalogue of VERSION listing APPS (id, icon path on the server).
    std::string Catalogue(int version, const std::vector<std::pair<std::string, std::string>>& apps) const {
        std::string json = "{\"Version\": " + std::to_string(version) + ", \"AppsList-Android\": [";
        for (std::size_t i = 0; i < apps.size(); ++i) {
            if (i) json += ", ";
            // A value holding "://" is kept as a whole URL, which lets a test name a foreign
            // scheme; "/a.png" becomes an address on the test's server.
            const std::string icon = apps[i].second.find("://") == std::string::npos ? server.Url(apps[i].second)
                                                                                      : apps[i].second;
            // Ids and icons are pasted in unescaped, so a test must not pass quotes or
            // backslashes.
            json += "{\"AppTitle\": \"Title " + apps[i].first + "\", \"IconUrl\": \"" + icon + "\", \"Id\": \"" +
                    apps[i].first + "\"}";
        }
        return json + "], \"AppsList-iOS\": []}";
    }

    // Builds the canvas, slot, close button, list and a promoter of type T wired to them. Each
    // call makes a new set and points the fixture's members at it, so after several calls the
    // members reach the last set only. Tests may still change the handler's fields after the call,
    // before the first frame.
    template <typename T = NativeAdsHandler>
    T& Make(bool withLoader = false, std::vector<std::string> builtInIds = {}) {
        engine::GameObject& root = world.CreateObject("Promo");
        root.AddComponent<engine::Canvas>();
        engine::GameObject& image = world.CreateObject("PromoImage");
        image.GetTransform().SetParent(&root.GetTransform());
        promoImage = &image.AddComponent<engine::Image>();
        engine::GameObject& play = world.CreateObject("Play");
        // The button is a child of the image, so hiding the image hides it too.
        play.GetTransform().SetParent(&image.GetTransform());
        playBtn = &play.AddComponent<engine::Button>();
        close = &world.CreateObject("Close");
        close->GetTransform().SetParent(&root.GetTransform());
        // As the scenes have them: hidden until a fill shows them.
        image.SetActive(false);
        close->SetActive(false);
        moreButton = &world.CreateObject("MoreGames");
        moreButton->GetTransform().SetParent(&root.GetTransform());
        engine::GameObject& listObject = world.CreateObject("List");
        listObject.GetTransform().SetParent(&root.GetTransform());
        listObject.AddComponent<engine::RectTransform>();
        scroll = &listObject.AddComponent<engine::ScrollList>();
        // The loader holds the built-in entries a list can show before a catalogue arrives; the
        // same strings serve as ids and names.
        if (withLoader) {
            auto& loader = root.AddComponent<MoreAppsItemLoader>();
            loader.androidIds = builtInIds;
            loader.androidNames = builtInIds;
        }
        T& handler = root.AddComponent<T>();
        handler.url = server.Url("/catalogue.json");
        handler.appId = kOwnId;
        handler.storeDetailsUrl = kStore;
        // Short limits keep the tests quick: an answer delayed by 1500 ms must run into the total
        // of 600 ms.
        handler.connectTimeoutMs = 500;
        handler.totalTimeoutMs = 600;
        handler.PromoImage = promoImage;
        handler.PlayBtn = playBtn;
        handler.closeButton = close;
        handler.list = scroll;
        handler._moreAppsBtn = moreButton;
        return handler;
    }

    // Frames (each timed) until no transfer has been pending for a few frames in a row.
    void Settle() {
        // One idle frame is not enough, because an icon request may follow only after the
        // catalogue has been handled. Six in a row end the wait and any pending transfer starts
        // the count again. Reaching 4000 frames is not reported here; the test's own expectations
        // then have to fail.
        int idle = 0;
        for (int i = 0; i < 4000 && idle < 6; ++i) {
            const auto begin = std::chrono::steady_clock::now();
            Frame();
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
            // Only the frame itself is timed; the sleep below, which gives the transfers real time
            // to move on, stays outside the measurement.
            longestFrameMs = std::max(longestFrameMs, ms);
            idle = engine.Http()->Pending() == 0 ? idle + 1 : 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    // A missing file reads as an empty string, so tests that care about existence ask Has or
    // Files. Binary mode keeps the bytes as stored.
    std::string FileText(const std::string& name) const {
        std::ifstream in(folder / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    bool Has(const std::string& name) const { return std::filesystem::exists(folder / name); }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) names.push_back(entry.path().filename());
        // Directory order is unspecified, so the names are sorted to compare with a fixed list.
        // Comparing the whole listing also catches files left over from a failed download.
        std::sort(names.begin(), names.end());
        return names;
    }
    // The cache of a promoter as an earlier run left it.
    void Cached(const std::string& catalogueFile, const std::string& catalogue, const std::string& iconPrefix,
                int icons) {
        folder.Write(catalogueFile, catalogue);
        // These icons are 2x2 while the server's are 8x8, so a replaced icon is easy to tell.
        // Adding the index varies the colour: index 0 gives 0x777777ff, index 1 gives 0x77777800.
        for (int i = 0; i < icons; ++i) folder.Write(iconPrefix + std::to_string(i) + ".png", Png(2, 2, 0x777777ffu + i));
    }
    // The close button and the image are separate objects, and the slot counts as shown only when
    // both are active.
    bool SlotShown() const { return close->ActiveSelf() && promoImage->GetGameObject().ActiveSelf(); }

    engine::test::TempFolder folder;
    // Must follow the folder, whose path it is built from.
    engine::DataFiles files{folder.Path()};
    engine::test::TempStore store;
    // Paths a test has not set are answered with 404, which is how "/missing.png" fails.
    LocalHttpServer server{{.status = 404}};
    engine::Browser::Opener previousOpener;
    std::vector<std::string> opened;
    engine::Image* promoImage = nullptr;
    engine::Button* playBtn = nullptr;
    engine::GameObject* close = nullptr;
    engine::GameObject* moreButton = nullptr;
    engine::ScrollList* scroll = nullptr;
    double longestFrameMs = 0;
};

// This app sits at index 0 and the other at index 1, so whichever index is drawn first, the slot
// has to end on 1. The icon of this app is still downloaded, because files are numbered by
// catalogue index.
TEST_F(PromoTest, AFirstRunDownloadsCachesAndShowsAnotherApp) {
    const std::string catalogue = Catalogue(1, {{kOwnId, "/own.png"}, {"com.other.app", "/a.png"}});
    server.Set("/catalogue.json", {.body = catalogue});
    engine::LogCapture log;
    NativeAdsHandler& handler = Make();
    Settle();
    EXPECT_TRUE(log.Contains("NativeAds: First time file load"));
    EXPECT_EQ(FileText("Promkit_NativeAds.json"), catalogue);  // byte for byte
    EXPECT_EQ(FileText("NativeAds_1.png"), Png(8, 8, 0xff0000ffu));
    EXPECT_TRUE(Has("NativeAds_0.png"));
    EXPECT_EQ(Files(), (std::vector<std::string>{"NativeAds_0.png", "NativeAds_1.png", "Promkit_NativeAds.json"}));
    ASSERT_TRUE(SlotShown());
    EXPECT_EQ(handler.id, "com.other.app");
    EXPECT_EQ(handler.randomNumberofApps, 1);
    // The sprite is a key into UiImages; finding an 8 pixel wide picture whose first byte is 0xff
    // proves that the red a.png was decoded, not the 4x4 own.png.
    const engine::DecodedImage* icon = engine::UiImages::Find(promoImage->sprite);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->width, 8);
    EXPECT_EQ(icon->rgba[0], 0xff);
    ASSERT_TRUE(playBtn->Click());
    EXPECT_EQ(opened, std::vector<std::string>{std::string(kStore) + "?id=com.other.app"});
}

// The server offers a different app under the same version 3, so a replacement made by mistake
// would change the cached text, the icon or the request count.
TEST_F(PromoTest, TheSameVersionKeepsTheCacheAndItsIcons) {
    const std::string cached = Catalogue(3, {{"com.a", "/a.png"}, {"com.b", "/b.png"}});
    Cached("Promkit_NativeAds.json", cached, "NativeAds_", 2);
    const std::string icon0 = FileText("NativeAds_0.png");
    server.Set("/catalogue.json", {.body = Catalogue(3, {{"com.c", "/c.png"}})});
    engine::LogCapture log;
    Make();
    Settle();
    EXPECT_TRUE(log.Contains("NativeAds: Downloaded version is not new."));
    EXPECT_EQ(FileText("Promkit_NativeAds.json"), cached);
    EXPECT_EQ(FileText("NativeAds_0.png"), icon0);
    EXPECT_EQ(server.Requests(), 1);  // the catalogue only, once
    EXPECT_TRUE(SlotShown());
}

// The update reverses the order as well as dropping com.b. Icon files are named by index, so index
// 0 must turn from the old picture into com.c's blue one and index 1 into com.a's red one; keeping
// a file because its number still exists would show the wrong icon.
TEST_F(PromoTest, AHigherVersionWithFewerAppsDropsTheirIconsAndFetchesTheRestAgain) {
    Cached("Promkit_NativeAds.json", Catalogue(1, {{"com.a", "/a.png"}, {"com.b", "/b.png"}, {"com.c", "/c.png"}}),
           "NativeAds_", 3);
    const std::string update = Catalogue(2, {{"com.c", "/c.png"}, {"com.a", "/a.png"}});
    server.Set("/catalogue.json", {.body = update});
    Make();
    Settle();
    EXPECT_EQ(FileText("Promkit_NativeAds.json"), update);
    EXPECT_EQ(FileText("NativeAds_0.png"), Png(8, 8, 0x0000ffffu));
    EXPECT_EQ(FileText("NativeAds_1.png"), Png(8, 8, 0xff0000ffu));
    // The new list has indices 0 and 1 only, so the file of index 2 must go.
    EXPECT_FALSE(Has("NativeAds_2.png"));
}

TEST_F(PromoTest, AFirstRunWithTheServerDownLeavesNoCache) {
    engine::LogCapture log;
    NativeAdsHandler& handler = Make();
    // The address is replaced before the first frame runs, so the request goes to a port where
    // nothing listens.
    handler.url = "http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/catalogue.json";
    Settle();
    // Exactly one line also shows that the failure is not logged again on later frames.
    EXPECT_EQ(log.Count("NativeAds: WWW error: "), 1);
    EXPECT_TRUE(Files().empty());
    EXPECT_FALSE(close->ActiveSelf());
    EXPECT_FALSE(promoImage->GetGameObject().ActiveSelf());
}

// The catalogue is valid and gets cached, but it leaves no app to promote, so the slot keeps the
// hidden state Make gave it.
TEST_F(PromoTest, ACatalogueOfOnlyThisAppKeepsTheSlotHidden) {
    server.Set("/catalogue.json", {.body = Catalogue(1, {{kOwnId, "/own.png"}})});
    Make();
    Settle();
    EXPECT_TRUE(Has("Promkit_NativeAds.json"));
    EXPECT_FALSE(close->ActiveSelf());
    EXPECT_FALSE(promoImage->GetGameObject().ActiveSelf());
}

// The button is set up twice, first from the cache and then from the update. Comparing the full
// list of opened links catches a handler left from the first fill, which would open com.old as
// well.
TEST_F(PromoTest, AfterAnUpdateThePlayButtonOpensOnlyTheAppNowShown) {
    Cached("Promkit_NativeAds.json", Catalogue(1, {{"com.old", "/a.png"}}), "NativeAds_", 1);
    server.Set("/catalogue.json", {.body = Catalogue(2, {{"com.new", "/b.png"}})});
    NativeAdsHandler& handler = Make();
    Frame();  // the cached catalogue shows first
    EXPECT_EQ(handler.id, "com.old");
    Settle();
    EXPECT_EQ(handler.id, "com.new");
    ASSERT_TRUE(playBtn->Click());
    EXPECT_EQ(opened, std::vector<std::string>{std::string(kStore) + "?id=com.new"});
}

// Two promoters of one class share the single check. The version is unchanged, so no icon requests
// follow and the total of 1 is the catalogue alone.
TEST_F(PromoTest, TheUpdateCheckIsMadeOncePerRunPerClass) {
    Cached("Promkit_NativeAds.json", Catalogue(5, {{"com.a", "/a.png"}}), "NativeAds_", 1);
    server.Set("/catalogue.json", {.body = Catalogue(5, {{"com.a", "/a.png"}})});
    Make();
    Make();
    Settle();
    EXPECT_EQ(server.Requests(), 1);
}

// The id is percent-encoded into the link: & becomes %26, = becomes %3D and # becomes %23.
// Unencoded, it would add a second query parameter and a fragment.
TEST_F(PromoTest, AnIdFromTheServerCannotAddToTheStoreLink) {
    server.Set("/catalogue.json", {.body = Catalogue(1, {{"x&referrer=evil#y", "/a.png"}})});
    Make();
    Settle();
    ASSERT_TRUE(playBtn->Click());
    EXPECT_EQ(opened, std::vector<std::string>{std::string(kStore) + "?id=x%26referrer%3Devil%23y"});
}

// Of the four entries, index 1 is this app and index 2 has an icon that answers 404, which leaves
// com.a and com.c. The count of 2 also shows that the built-in entry was replaced, not kept beside
// them.
TEST_F(PromoTest, TheListShowsEveryOtherAppWithItsIconAndLink) {
    server.Set("/catalogue.json",
               {.body = Catalogue(1, {{"com.a", "/a.png"}, {kOwnId, "/own.png"}, {"com.b", "/missing.png"},
                                      {"com.c", "/c.png"}})});
    Make<MoreAppsHandler>(true, {"com.builtin"});
    Frame();
    EXPECT_EQ(scroll->Count(), 1);  // the built-in entry while the catalogue comes
    EXPECT_TRUE(moreButton->ActiveSelf());
    Settle();
    EXPECT_TRUE(Has("Promkit_MoreApps.json"));
    EXPECT_TRUE(Has("MoreAppIcon_0.png"));
    EXPECT_FALSE(Has("MoreAppIcon_2.png"));  // its icon failed: skipped
    ASSERT_EQ(scroll->Count(), 2);
    EXPECT_TRUE(moreButton->ActiveSelf());
    // The first entry must carry com.a's own link.
    engine::Button* first = scroll->entries[0]->GetComponent<engine::Button>();
    ASSERT_NE(first, nullptr);
    first->Click();
    EXPECT_EQ(opened, std::vector<std::string>{std::string(kStore) + "?id=com.a"});
}

// Both sources, the built-in ids and the catalogue, name only this app, so the list stays empty
// and its button has nothing to open.
TEST_F(PromoTest, TheListButtonStaysHiddenWithNothingButThisApp) {
    server.Set("/catalogue.json", {.body = Catalogue(1, {{kOwnId, "/own.png"}})});
    Make<MoreAppsHandler>(true, {kOwnId});
    Settle();
    EXPECT_EQ(scroll->Count(), 0);
    EXPECT_FALSE(moreButton->ActiveSelf());
}

// The variants run together in one folder against one server, so a shared file name or a shared
// update check would leave some of these files missing.
TEST_F(PromoTest, EachVariantKeepsItsOwnFilesAndPrefix) {
    struct Case { const char* catalogue; const char* icon; const char* prefix; };
    server.Set("/catalogue.json", {.body = Catalogue(1, {{"com.a", "/a.png"}})});
    engine::LogCapture log;
    Make<SelfCrossPromotionHandler>();
    Make<GameLink2Handler>();
    Make<GameLink3Handler>();
    Make<IconLinkHandler>();
    Settle();
    for (const Case c : {Case{"Promkit_SelfCrossPromo.json", "SelfCrossPromo_0.png", "SelfCrossPromo: "},
                         Case{"GameLink2_NativeAds.json", "Gamelink2NativeAds_0.png", "NativeAds: "},
                         Case{"GameLink3_NativeAds.json", "Gamelink3NativeAds_0.png", "NativeAds: "},
                         Case{"icon_Ads.json", "IconAds_0.png", "NativeAds: "}}) {
        EXPECT_TRUE(Has(c.catalogue)) << c.catalogue;
        EXPECT_TRUE(Has(c.icon)) << c.icon;
        // Several variants log with the same "NativeAds: " prefix, so the path in the line is what
        // tells them apart.
        EXPECT_TRUE(log.Contains(std::string(c.prefix) + "data path: " + (folder / c.catalogue).string())) << c.prefix;
    }
}

// The cached text breaks off inside its list. A cache that exists but cannot be parsed ends the
// start there: no descriptor is kept, and the server's newer version 2 is not asked for.
TEST_F(PromoTest, AnUnreadableCacheLeavesTheSlotAsDesignedAndFetchesNothing) {
    folder.Write("Promkit_NativeAds.json", "{\"Version\": 1, \"AppsList-Android\": [");
    server.Set("/catalogue.json", {.body = Catalogue(2, {{"com.a", "/a.png"}})});
    engine::LogCapture log;
    NativeAdsHandler& handler = Make();
    Settle();
    EXPECT_EQ(log.Count("NativeAds: Json parse error"), 1);
    EXPECT_EQ(log.Count("NativeAds: desciptor is NULL"), 1);
    EXPECT_FALSE(handler._currentDesc);
    EXPECT_EQ(server.Requests(), 0);
    EXPECT_FALSE(close->ActiveSelf());
}

// The answer is held back 300 ms, so the promoter is destroyed while its request is under way. The
// update must then never reach the cache, and the picture it registered must be released.
TEST_F(PromoTest, APromoterGoneMidDownloadStopsAndLetsItsPicturesGo) {
    Cached("Promkit_NativeAds.json", Catalogue(1, {{"com.a", "/a.png"}}), "NativeAds_", 1);
    server.Set("/catalogue.json", {.body = Catalogue(2, {{"com.b", "/b.png"}}), .delayMs = 300});
    NativeAdsHandler& handler = Make();
    Frame();
    // Copied, because the image is a child of the destroyed object and cannot be asked for its key
    // afterwards.
    const std::string shown = promoImage->sprite;
    ASSERT_NE(engine::UiImages::Find(shown), nullptr);
    world.Destroy(handler.GetGameObject());
    Settle();
    EXPECT_EQ(engine::UiImages::Find(shown), nullptr);
    EXPECT_EQ(FileText("Promkit_NativeAds.json"), Catalogue(1, {{"com.a", "/a.png"}}));
}

// The data path line shows that the handler did start and that the log was recording, so the
// absence of an error line means something.
TEST_F(PromoTest, TheQuietVariantsWriteNoErrorLines) {
    engine::LogCapture log;
    GameLink2Handler& handler = Make<GameLink2Handler>();
    handler.url = "http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/catalogue.json";
    Settle();
    EXPECT_TRUE(log.Contains("NativeAds: data path: "));
    EXPECT_FALSE(log.Contains("WWW error"));
    EXPECT_TRUE(Files().empty());
}

// ---- servers that misbehave

struct Hostile {
    const char* name;
    // Sent as given, apart from that redirect target.
    LocalHttpServer::Answer catalogue;  // at /catalogue.json (a redirect's Location is made absolute)
    const char* reason;                 // in the one line that refuses it
};

// Runs the test below once for each row of the table, on a fresh fixture each time.
class HostileCatalogueTest : public PromoTest, public testing::WithParamInterface<Hostile> {};

// The cache holds version 1 and the bad catalogues that state a version say 9, so one that slipped
// through would count as newer and replace it.
TEST_P(HostileCatalogueTest, IsRefusedInOneLineAndTheCacheStays) {
    const Hostile& c = GetParam();
    const std::string cached = Catalogue(1, {{"com.a", "/a.png"}});
    Cached("Promkit_NativeAds.json", cached, "NativeAds_", 1);
    const std::string icon = FileText("NativeAds_0.png");
    LocalHttpServer::Answer answer = c.catalogue;
    if (answer.location.rfind('/', 0) == 0) answer.location = server.Url(answer.location);
    server.Set("/catalogue.json", answer);
    engine::LogCapture log;
    Make();
    Settle();
    RecordProperty("longest_frame_us", static_cast<int>(longestFrameMs * 1000));
    // A count of 1 rules out silence as well as repeated attempts that each log.
    EXPECT_EQ(log.Count(c.reason), 1) << log.Text();
    EXPECT_EQ(FileText("Promkit_NativeAds.json"), cached);
    EXPECT_EQ(FileText("NativeAds_0.png"), icon);
    EXPECT_EQ(Files(), (std::vector<std::string>{"NativeAds_0.png", "Promkit_NativeAds.json"}));
    EXPECT_TRUE(SlotShown());  // the cached catalogue stays in use
}

// Valid JSON padded to more than 300 * 1024 = 307200 bytes, above the limit of 262144, so its size
// is the only ground for refusing it.
const std::string kBigCatalogue = "{\"Version\": 9, \"AppsList-Android\": [], \"pad\": \"" + std::string(300 * 1024, 'x') + "\"}";

// Some reasons are the general prefix of a transfer or parse error, others the exact text for a
// limit or status. The nested case opens 100000 brackets, which a parser recursing without a limit
// could answer by exhausting the stack. The parameter's name becomes the test's name, so it may
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Servers, HostileCatalogueTest,
    testing::Values(
        Hostile{"SlowerThanTheTimeout", {.body = R"({"Version": 9, "AppsList-Android": []})", .delayMs = 1500},
                "NativeAds: WWW error: "},
        Hostile{"BodyOverTheCap", {.body = kBigCatalogue}, "larger than 262144 bytes"},
        Hostile{"NotJson", {.body = "{\"Version\": 9, \"AppsList-Android\": [ oops"}, "NativeAds: Json parse error"},
        Hostile{"VersionNotANumber", {.body = R"({"Version": "9", "AppsList-Android": []})"}, "NativeAds: Json parse error"},
        Hostile{"ListNotAList", {.body = R"({"Version": 9, "AppsList-Android": {"Id": "x"}})"}, "NativeAds: Json parse error"},
        Hostile{"AnAppWithoutId", {.body = R"({"Version": 9, "AppsList-Android": [{"AppTitle": "t", "IconUrl": "http://127.0.0.1/x"}]})"},
                "NativeAds: Json parse error"},
        Hostile{"NotAnObject", {.body = "[1, 2, 3]"}, "NativeAds: Json parse error"},
        Hostile{"NestedTooDeep", {.body = std::string(100000, '[') + std::string(100000, ']')}, "NativeAds: Json parse error"},
        Hostile{"RedirectLoop", {.status = 302, .location = "/catalogue.json"}, "NativeAds: WWW error: "},
        Hostile{"RedirectToAFile", {.status = 302, .location = "file:///etc/passwd"}, "NativeAds: WWW error: "},
        Hostile{"ClosesMidBody", {.body = R"({"Version": 9, "AppsList-Android": [)", .cutShort = true}, "NativeAds: WWW error: "},
        Hostile{"NotFound", {.status = 404, .body = "gone"}, "NativeAds: WWW error: HTTP 404"}),
    [](const auto& info) { return std::string(info.param.name); });

// Like Hostile, but the fault lies in the icon that an otherwise good catalogue points to.
struct HostileIcon {
    const char* name;
    std::string iconUrl;  // a path on the test's server, or a whole URL
    // Served at /bad.png; left empty where the URL has a foreign scheme, since that request must
    // never reach the server.
    LocalHttpServer::Answer icon;
    const char* reason;
};

class HostileIconTest : public PromoTest, public testing::WithParamInterface<HostileIcon> {};

// The catalogue itself is good, so it replaces the cache; the bad icon is never stored, and the
// icon the old catalogue had at its index goes, so no app is shown with another app's icon.
TEST_P(HostileIconTest, IsRefusedInOneLineAndNeverStored) {
    const HostileIcon& c = GetParam();
    Cached("Promkit_NativeAds.json", Catalogue(1, {{"com.a", "/a.png"}}), "NativeAds_", 1);
    LocalHttpServer::Answer icon = c.icon;
    // A relative redirect target is completed with the server's address, as for the catalogues.
    if (icon.location.rfind('/', 0) == 0) icon.location = server.Url(icon.location);
    server.Set("/bad.png", icon);
    const std::string update = Catalogue(2, {{"com.bad", c.iconUrl}});
    server.Set("/catalogue.json", {.body = update});
    engine::LogCapture log;
    NativeAdsHandler& handler = Make();
    Settle();
    RecordProperty("longest_frame_us", static_cast<int>(longestFrameMs * 1000));
    EXPECT_EQ(log.Count(c.reason), 1) << log.Text();
    // The refusal writes its reason, and the promoter adds this line of its own once for the icon
    // it lost.
    EXPECT_EQ(log.Count("NativeAds: Failded to load image"), 1);
    EXPECT_EQ(FileText("Promkit_NativeAds.json"), update);
    // Neither the bad icon nor com.a's old NativeAds_0.png may remain.
    EXPECT_EQ(Files(), std::vector<std::string>{"Promkit_NativeAds.json"});
    // A missing icon does not disqualify the app: it is still the one chosen, with an empty sprite
    // in place of a picture.
    EXPECT_EQ(handler.id, "com.bad");
    EXPECT_TRUE(promoImage->sprite.empty());
}

// The size case sends 3 * 1024 * 1024 = 3145728 bytes against a limit of 2097152. The 30000x30000
// case only claims its dimensions; decoded at four bytes a pixel it would need 3.6 billion bytes,
// so it has to be refused before decoding.
INSTANTIATE_TEST_SUITE_P(
    Servers, HostileIconTest,
    testing::Values(
        HostileIcon{"FileUrl", "file:///etc/passwd", {}, "only http:// and https:// are fetched"},
        HostileIcon{"OtherScheme", "ftp://127.0.0.1/icon.png", {}, "only http:// and https:// are fetched"},
        HostileIcon{"NotAPng", "/bad.png", {.body = "GIF89a not a png at all"}, "refused: not a PNG"},
        HostileIcon{"ThirtyThousandSquare", "/bad.png", {.body = engine::test::PngClaiming(30000, 30000)},
                    "30000x30000 pixels"},
        HostileIcon{"OverTheCap", "/bad.png", {.body = std::string(3 * 1024 * 1024, 'x')}, "larger than 2097152 bytes"},
        HostileIcon{"RedirectLoop", "/bad.png", {.status = 301, .location = "/bad.png"}, "NativeAds: WWW error: "},
        HostileIcon{"RedirectToAFile", "/bad.png", {.status = 302, .location = "file:///etc/passwd"}, "NativeAds: WWW error: "},
        HostileIcon{"ClosesMidBody", "/bad.png", {.body = Png(8, 8), .cutShort = true}, "NativeAds: WWW error: "}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
