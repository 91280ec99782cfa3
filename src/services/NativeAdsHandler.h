#pragma once
// The promoters of other apps: a catalogue downloaded from a URL set in the scene (or stored by the
// player), cached with its icons in the data folder and refreshed when the server has a higher
// version, shown as one randomly chosen app in a slot (NativeAdsHandler and four variants) or as a
// list (MoreAppsHandler). The other classes share this one implementation and differ only in their
// PromoVariant: file names, log prefix, which logs they write, the list fill.
#include "platform/core/Behaviour.h"
#include "platform/core/MethodCall.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/SchemaFwd.h"
#include "services/CrossPromoDescriptor.h"
#include "services/NativeAdsUtils.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
struct HttpTransfer;
class JsonValue;
class ScrollList;
}  // namespace engine

namespace game {

// What a promoter class does differently from the others. The table of them is in
// NativeAdsHandler.cpp; each class passes its own to this base.
struct PromoVariant {
    const PromoFiles* files;
    const char* logPrefix;
    bool errorLogs;        // false: only the informational lines are written
    bool list;             // fills a scrolling list instead of one slot
    bool* updatesChecked;  // the class's once-per-run flag
};

extern const PromoVariant kNativeAdsVariant;
extern const PromoVariant kSelfCrossPromoVariant;
extern const PromoVariant kGameLink2Variant;
extern const PromoVariant kGameLink3Variant;
extern const PromoVariant kIconLinkVariant;
extern const PromoVariant kMoreAppsVariant;

class NativeAdsHandler : public engine::Behaviour {
public:
    static void Describe(engine::Schema<NativeAdsHandler>& s);

    static constexpr const char* KEY_APPLIST = "AppsList";
    static constexpr const char* KEY_ANDROID = "-Android";
    static constexpr const char* KEY_IOS = "-iOS";
    // What a download may bring: the catalogue and each icon, and an icon's pixels. An icon is
    // decoded on the main thread when it is shown, one a frame: 512x512 (a store icon's size)
    // costs a few milliseconds there, a bigger one could cost a frame.
    static constexpr std::size_t kCatalogueBytes = 256 * 1024;
    static constexpr std::size_t kIconBytes = 2 * 1024 * 1024;
    static constexpr std::size_t kIconPixels = 512 * 512;

    NativeAdsHandler();

    bool logOn = true;
    std::string url;     // the catalogue; the stored string under urlKey wins when set
    std::string urlKey;  // the store key a player sets the catalogue URL under
    std::string storeDetailsUrl;  // the store's details page; the stored "StoreDetailsUrl" wins
    std::string appId;            // this app's package identifier; the stored "AppId" wins
    int connectTimeoutMs = 3000;
    int totalTimeoutMs = 10000;
    engine::Ref<engine::Image> PromoImage;
    engine::Ref<engine::Button> PlayBtn;
    engine::Ref<engine::GameObject> closeButton;
    // The list promoter's list and the button that opens it.
    engine::Ref<engine::ScrollList> list;
    engine::Ref<engine::GameObject> _moreAppsBtn;
    // Made when a slot is filled and when its close button is pressed (the banner's hide and show).
    std::vector<engine::MethodCall> onSlotShown;
    std::vector<engine::MethodCall> onClosed;

    std::optional<CrossPromoDescriptor> _currentDesc;
    int randomNumberofApps = -1;
    std::string id;

    void Start() override;
    void OnDestroy() override;
    void checkForUpdates();
    engine::Routine DownloadJsonDescriptor();
    void loadConfig();
    std::optional<CrossPromoDescriptor> parseResponse(const std::string& json) const;
    static std::optional<AppItem> parseItem(const engine::JsonValue& entry);
    engine::Routine updateNativeAds(std::string responseJson);
    engine::Routine updateUI(bool forceReplace);
    engine::Routine downloadImage(int index);
    engine::MethodCall getBtnAction(const std::string& appId) const;
    // What a Play button or list entry makes: the store page of APP_ID in the browser.
    void OpenStorePage(std::string appId);
    void ClosebuttonClick();

    const PromoVariant& Variant() const { return *variant_; }
    // Forgets that this run checked for updates, for every class (tests start "a new run").
    static void ResetRun();

protected:
    explicit NativeAdsHandler(const PromoVariant& variant);

private:
    void Info(const std::string& line) const;
    void Error(const std::string& line) const;
    std::shared_ptr<engine::HttpTransfer> Request(const std::string& address, std::size_t maxBytes) const;
    std::string CatalogueUrl() const;
    std::string OwnId() const;
    engine::Routine FetchImage(int index);
    void FillSlot();
    engine::Routine FillList(bool forceReplace);
    void LoadBuiltIn();
    // The cached icon of INDEX as a sprite this promoter owns until ForgetImages or its end.
    std::string Icon(int index);
    void ForgetImages();

    // A copy of the promoter owns none of the original's pictures.
    struct Owned : std::vector<std::string> {
        Owned() = default;
        Owned(const Owned&) : std::vector<std::string>() {}
        Owned& operator=(const Owned&) { return *this; }
    };

    const PromoVariant* variant_;
    Owned images_;
};

}  // namespace game
