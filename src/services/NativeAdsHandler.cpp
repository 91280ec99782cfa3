/*
 * Shows other apps from a JSON catalogue that is cached on disk and refreshed from a URL, in a
 * single slot or in a list. Start shows the cache through updateUI and then checks for an update,
 * or downloads at once when there is no cache. A download runs through DownloadJsonDescriptor,
 * updateNativeAds and updateUI, which fetches icons and ends in FillSlot or FillList. The
 * PromoVariant given at construction picks files, logging and layout. Work is spread over
 * coroutines, so _currentDesc can be replaced during a co_await and the loops recheck it.
 */
#include "services/NativeAdsHandler.h"

#include "services/MoreAppsItemLoader.h"
#include "services/PromoterSchema.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/core/World.h"
#include "platform/engine/Browser.h"
#include "platform/net/HttpGet.h"
#include "platform/net/Json.h"
#include "platform/store/DataFiles.h"
#include "platform/store/Store.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/UiImages.h"
#include "platform/ui/Widgets.h"

#include <cctype>
#include <cstdint>
#include <random>
#include <typeindex>

namespace game {
namespace {

// These flags live outside the handlers, so once a cache exists, a handler created again in the
// same run doesn't ask the server a second time. Handlers of one variant share one flag.
bool nativeAdsChecked = false;
bool selfCrossPromoChecked = false;
bool gameLink2Checked = false;
bool gameLink3Checked = false;
bool iconLinkChecked = false;
bool moreAppsChecked = false;

engine::DataFiles* Files() { return engine::DataFiles::Current(); }

std::string Stored(const char* key, const std::string& fallback) {
    const engine::Store* store = engine::Store::Current();
    if (!store || !*key) return fallback;
    const std::string value = store->GetString(key, "");
    return value.empty() ? fallback : value;
}

// Waits for TRANSFER frame by frame, so the frame never waits for the network.
engine::Routine Await(std::shared_ptr<engine::HttpTransfer> transfer) {
    while (!transfer->done) co_await engine::WaitNextFrame{};
}

}  // namespace

// Every promoter class: its files, its log prefix, whether it writes error lines, whether it fills
// a list, and its once-per-run flag.
const PromoVariant kNativeAdsVariant{&NativeAdsUtils, "NativeAds: ", true, false, &nativeAdsChecked};
const PromoVariant kSelfCrossPromoVariant{&SelfCrossPromoUtils, "SelfCrossPromo: ", false, false, &selfCrossPromoChecked};
const PromoVariant kGameLink2Variant{&GameLink2Utils, "NativeAds: ", false, false, &gameLink2Checked};
const PromoVariant kGameLink3Variant{&GameLink3Utils, "NativeAds: ", false, false, &gameLink3Checked};
const PromoVariant kIconLinkVariant{&IconLinkUtils, "NativeAds: ", false, false, &iconLinkChecked};
const PromoVariant kMoreAppsVariant{&Utils, "MoreAppsPage: ", true, true, &moreAppsChecked};

void NativeAdsHandler::Describe(engine::Schema<NativeAdsHandler>& s) { DescribePromoter(s, "closeButton"); }

NativeAdsHandler::NativeAdsHandler() : NativeAdsHandler(kNativeAdsVariant) {}
// Only the address is kept, so a variant has to outlive its handlers; the constants above do.
NativeAdsHandler::NativeAdsHandler(const PromoVariant& variant) : variant_(&variant) {}

void NativeAdsHandler::ResetRun() {
    // With the flags cleared, the next display from a cache checks the server again. A new variant
    // has to be added to this list by hand.
    for (const PromoVariant* v : {&kNativeAdsVariant, &kSelfCrossPromoVariant, &kGameLink2Variant, &kGameLink3Variant,
                                   &kIconLinkVariant, &kMoreAppsVariant}) {
        *v->updatesChecked = false;
    }
}

void NativeAdsHandler::Info(const std::string& line) const {
    if (logOn) engine::Log::Info(variant_->logPrefix, line);
}

void NativeAdsHandler::Error(const std::string& line) const {
    if (variant_->errorLogs) engine::Log::Error(variant_->logPrefix, line);
}

std::shared_ptr<engine::HttpTransfer> NativeAdsHandler::Request(const std::string& address, std::size_t maxBytes) const {
    return engine::HttpClient::Fetch(
        {.url = address, .connectTimeoutMs = connectTimeoutMs, .totalTimeoutMs = totalTimeoutMs, .maxBytes = maxBytes});
}

std::string NativeAdsHandler::CatalogueUrl() const { return Stored(urlKey.c_str(), url); }
std::string NativeAdsHandler::OwnId() const { return Stored("AppId", appId); }

void NativeAdsHandler::Start() {
    // Built-in entries go in first so that the list has content while the catalogue is read or
    // fetched.
    if (variant_->list) LoadBuiltIn();
    if (variant_->files->SettingsFileExists()) {
        loadConfig();
        // The server check follows from the end of updateUI, after the cached apps are shown.
        StartRoutine(updateUI(false));
    } else {
        checkForUpdates();
    }
    Info("data path: " + variant_->files->SettingsFilePath());
}

// The flag is set before the download, not after it succeeds, so a failed attempt isn't repeated
// by later cached displays in this run. It also stops updateUI from calling back here after a
// first download.
void NativeAdsHandler::checkForUpdates() {
    *variant_->updatesChecked = true;
    StartRoutine(DownloadJsonDescriptor());
}

engine::Routine NativeAdsHandler::DownloadJsonDescriptor() {
    const std::string address = CatalogueUrl();
    if (address.empty()) {
        Info("no catalogue URL set; nothing downloaded");
        co_return;
    }
    const auto transfer = Request(address, kCatalogueBytes);
    co_await Await(transfer);
    if (!transfer->result.ok) {
        Error("WWW error: " + transfer->result.error);
        co_return;
    }
    Info("Descriptor downloaded");
    co_await updateNativeAds(std::move(transfer->result.body));
}

void NativeAdsHandler::loadConfig() {
    const engine::DataFiles* files = Files();
    const auto text = files ? files->Read(variant_->files->settingsFile, kCatalogueBytes) : std::nullopt;
    _currentDesc = text ? parseResponse(*text) : std::nullopt;
}

std::optional<AppItem> NativeAdsHandler::parseItem(const engine::JsonValue& entry) {
    const engine::JsonValue& title = entry["AppTitle"];
    const engine::JsonValue& icon = entry["IconUrl"];
    const engine::JsonValue& appId = entry["Id"];
    if (!title.IsString() || !icon.IsString() || !appId.IsString()) return std::nullopt;
    return AppItem{title.AsString(), icon.AsString(), appId.AsString()};
}

// The whole catalogue or none: one entry of the wrong shape refuses it all, so a cache is only
// ever a catalogue that was read whole.
std::optional<CrossPromoDescriptor> NativeAdsHandler::parseResponse(const std::string& json) const {
    std::string why;
    const auto root = engine::ParseJson(json, &why);
    const auto fail = [&](const std::string& reason) -> std::optional<CrossPromoDescriptor> {
        Error("Json parse error (" + reason + ")");
        return std::nullopt;
    };
    if (!root) return fail(why);
    const engine::JsonValue& version = (*root)["Version"];
    const engine::JsonValue& apps = (*root)[std::string(KEY_APPLIST) + KEY_ANDROID];
    // The range is tested before the cast below, since a value such as 3000000000 doesn't fit an
    // int.
    if (!version.IsInteger() || version.AsInteger() < INT32_MIN || version.AsInteger() > INT32_MAX) {
        return fail("\"Version\" is not an integer");
    }
    if (!apps.IsArray()) return fail(std::string("\"") + KEY_APPLIST + KEY_ANDROID + "\" is not a list");
    CrossPromoDescriptor desc;
    desc.Version = static_cast<int>(version.AsInteger());
    for (const engine::JsonValue& entry : apps.AsArray()) {
        auto item = parseItem(entry);
        if (!item) return fail("an app without string \"AppTitle\", \"IconUrl\" and \"Id\"");
        desc.Items.push_back(std::move(*item));
    }
    // Counted from the parsed entries, not read from the file, so every index below AppsCount is
    // valid in Items.
    desc.AppsCount = static_cast<int>(desc.Items.size());
    return desc;
}

engine::Routine NativeAdsHandler::updateNativeAds(std::string responseJson) {
    auto downloaded = parseResponse(responseJson);
    if (!downloaded) {
        Error("Error parsing downloaded descriptor file");
        co_return;
    }
    engine::DataFiles* files = Files();
    if (!files) co_return;
    bool forceReplace = false;
    if (variant_->files->SettingsFileExists()) {
        // An unreadable cache counts as version 0: any catalogue that parses replaces it.
        const int current = _currentDesc ? _currentDesc->Version : 0;
        // Equal versions stop here too: cached 3 against downloaded 3 keeps the cache, and 4
        // replaces it.
        if (current >= downloaded->Version) {
            Info("Downloaded version is not new.");
            co_return;
        }
        const int oldCount = _currentDesc ? _currentDesc->AppsCount : 0;
        // Icons are stored by index. Going from 5 apps to 3 removes icons 3 and 4; icons 0 to 2
        // are replaced by the forced download.
        for (int i = downloaded->AppsCount; i < oldCount; ++i) files->Remove(variant_->files->ImageName(i));
        forceReplace = true;
    } else {
        Info("First time file load");
    }
    std::string why;
    // The raw response is stored, to be parsed again by loadConfig at a later start. Memory
    // changes only after the write succeeds, so a failed write leaves the old catalogue in use.
    if (!files->Write(variant_->files->settingsFile, responseJson, &why)) {
        Error("cannot store the catalogue: " + why);
        co_return;
    }
    _currentDesc = std::move(downloaded);
    co_await updateUI(forceReplace);
}

engine::Routine NativeAdsHandler::downloadImage(int index) {
    // A routine hands back its result by co_yield, which the caller gets from co_await and
    // compares with RoutineValue(true).
    const engine::RoutineValue got = co_await FetchImage(index);
    const bool fetched = got == engine::RoutineValue(true);
    // An icon left from an earlier catalogue at this index belongs to another app: it goes too.
    if (!fetched) {
        if (engine::DataFiles* files = Files()) files->Remove(variant_->files->ImageName(index));
    }
    co_yield fetched;
}

engine::Routine NativeAdsHandler::FetchImage(int index) {
    if (!_currentDesc || index < 0 || index >= _currentDesc->AppsCount) {
        co_yield false;
        co_return;
    }
    const std::string address = _currentDesc->Items[static_cast<std::size_t>(index)].IconUrl;
    if (!engine::HttpClient::IsHttpUrl(address)) {
        Error("WWW error: refused icon URL \"" + address.substr(0, 200) + "\": only http:// and https:// are fetched");
        co_yield false;
        co_return;
    }
    const auto transfer = Request(address, kIconBytes);
    co_await Await(transfer);
    if (!transfer->result.ok) {
        Error("WWW error: " + transfer->result.error);
        co_yield false;
        co_return;
    }
    // Only a PNG of sensible size goes into the cache, so the cache never holds what cannot show.
    int width = 0, height = 0;
    std::string why;
    if (!engine::CheckPng(transfer->result.body, kIconPixels, &width, &height, &why)) {
        Error("WWW error: icon " + std::to_string(index) + " refused: " + why);
        co_yield false;
        co_return;
    }
    engine::DataFiles* files = Files();
    if (!files || !files->Write(variant_->files->ImageName(index), transfer->result.body, &why)) {
        Error("WWW error: cannot store icon " + std::to_string(index) + ": " + why);
        co_yield false;
        co_return;
    }
    co_yield true;
}

engine::Routine NativeAdsHandler::updateUI(bool forceReplace) {
    if (!_currentDesc) {
        Error("desciptor is NULL");
        co_return;
    }
    if (variant_->list) {
        co_await FillList(forceReplace);
    } else {
        const engine::DataFiles* files = Files();
        for (int i = 0; _currentDesc && i < _currentDesc->AppsCount; ++i) {
            // A cached icon is reused unless the catalogue was just replaced, since the file at
            // this index may then belong to another app.
            if (!forceReplace && files && files->Exists(variant_->files->ImageName(i))) continue;
            const engine::RoutineValue got = co_await downloadImage(i);
            if (got != engine::RoutineValue(true)) Error("Failded to load image");
        }
        FillSlot();
    }
    // A forced run comes from a download, and a first download has set the flag already, so one
    // check never leads to another.
    if (!forceReplace && !*variant_->updatesChecked) checkForUpdates();
}

void NativeAdsHandler::FillSlot() {
    // Hidden first, so a catalogue that holds only this app leaves the slot hidden.
    engine::SetActive(closeButton, false);
    if (PromoImage) PromoImage->GetGameObject().SetActive(false);
    std::vector<int> others;
    const std::string own = OwnId();
    for (int i = 0; i < _currentDesc->AppsCount; ++i) {
        if (_currentDesc->Items[static_cast<std::size_t>(i)].Id != own) others.push_back(i);
    }
    if (others.empty()) return;
    static std::mt19937 random{std::random_device{}()};
    // The draw is over positions in others, not catalogue indices: with this app at index 1 of 3,
    // others is 0 and 2, and a draw of 1 picks app 2.
    const int chosen = others[std::uniform_int_distribution<std::size_t>(0, others.size() - 1)(random)];
    randomNumberofApps = chosen;
    id = _currentDesc->Items[static_cast<std::size_t>(chosen)].Id;
    engine::SetActive(closeButton, true);
    if (PromoImage) {
        PromoImage->GetGameObject().SetActive(true);
        // Old images go before Icon records the new one; the other way round, the new image would
        // be removed as well.
        ForgetImages();
        PromoImage->sprite = Icon(chosen);
    }
    // Assigned, not appended, so a refill leaves one click action, for the app now shown.
    if (PlayBtn) PlayBtn->onClick = {getBtnAction(id)};
    engine::InvokeAll(onSlotShown);
}

engine::Routine NativeAdsHandler::FillList(bool forceReplace) {
    const engine::DataFiles* files = Files();
    const std::string own = OwnId();
    // Clearing waits until the first icon is at hand, so earlier entries stay visible when none
    // can be had.
    bool cleared = false;
    for (int i = 0; _currentDesc && i < _currentDesc->AppsCount; ++i) {
        bool haveIcon = !forceReplace && files && files->Exists(variant_->files->ImageName(i));
        if (!haveIcon) {
            const engine::RoutineValue got = co_await downloadImage(i);
            haveIcon = got == engine::RoutineValue(true);
            if (!haveIcon) Error("Failded to load image");
        }
        if (!haveIcon || !list || !_currentDesc) continue;
        if (i >= _currentDesc->AppsCount) break;  // replaced by a shorter one meanwhile
        if (!cleared) {
            list->Clear();
            ForgetImages();
            cleared = true;
        }
        // This reference holds only until the next co_await, which may let the catalogue be
        // replaced.
        const AppItem& item = _currentDesc->Items[static_cast<std::size_t>(i)];
        if (item.Id == own) continue;
        list->AddEntry(Icon(i), item.AppTitle, getBtnAction(item.Id));
        co_await engine::WaitNextFrame{};  // one icon decoded a frame
    }
    // Counts built-in entries too if nothing cleared them, so the button survives a failed
    // refresh.
    engine::SetActive(_moreAppsBtn, list && list->Count() > 0);
}

std::string NativeAdsHandler::Icon(int index) {
    std::string sprite = variant_->files->Sprite(index, variant_->logPrefix);
    // Remembered so that ForgetImages can take it out of UiImages later; an empty name leaves
    // nothing to remove.
    if (!sprite.empty()) images_.push_back(sprite);
    return sprite;
}

void NativeAdsHandler::ForgetImages() {
    for (const std::string& name : images_) engine::UiImages::Remove(name);
    images_.clear();
}

void NativeAdsHandler::OnDestroy() { ForgetImages(); }

void NativeAdsHandler::LoadBuiltIn() {
    engine::SetActive(_moreAppsBtn, false);
    auto* loader = GetGameObject().GetComponent<MoreAppsItemLoader>();
    if (!loader) return;
    const std::string own = OwnId();
    // The id list sets the length. With 3 ids, 2 names and 1 icon, the third entry shows its id as
    // its name and has no icon.
    for (std::size_t i = 0; i < loader->androidIds.size(); ++i) {
        const std::string& appIdOf = loader->androidIds[i];
        if (appIdOf == own || !list) continue;
        const std::string name = i < loader->androidNames.size() ? loader->androidNames[i] : appIdOf;
        const std::string icon = i < loader->androidIcons.size() ? loader->androidIcons[i] : std::string();
        list->AddEntry(icon, name, getBtnAction(appIdOf));
    }
    engine::SetActive(_moreAppsBtn, list && list->Count() > 0);
    GetWorld().Destroy(*loader, 0.1f);
}

// The call names its target by object, class and method rather than by a pointer to this handler.
// typeid(*this) gives the derived class, such as MoreAppsHandler, so each subclass has to be
// registered under its own type.
engine::MethodCall NativeAdsHandler::getBtnAction(const std::string& appIdOf) const {
    return {.target = engine::Ref<engine::GameObject>(&GetGameObject()),
            .type = engine::TypeRegistry::Find(std::type_index(typeid(*this)))->name,
            .method = "OpenStorePage",
            .arg = appIdOf};
}

// The id goes into the query escaped, so an id from a server cannot add parameters or a fragment.
void NativeAdsHandler::OpenStorePage(std::string appIdOf) {
    const std::string prefix = Stored("StoreDetailsUrl", storeDetailsUrl);
    if (prefix.empty()) {
        engine::Browser::Open(prefix, "store page");
        return;
    }
    std::string escaped;
    // Unsigned, because isalnum requires a non-negative value and the hex lookups below need an
    // index from 0 to 15.
    for (const unsigned char c : appIdOf) {
        if (std::isalnum(c) || c == '.' || c == '_' || c == '-') {
            escaped += static_cast<char>(c);
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            // An & is byte 0x26, so the high half 2 and the low half 6 give %26.
            escaped += '%';
            escaped += kHex[c >> 4];
            escaped += kHex[c & 15];
        }
    }
    // A prefix that already has a query is continued with &, and one without starts its query with
    // ?.
    const char joint = prefix.find('?') == std::string::npos ? '?' : '&';
    engine::Browser::Open(prefix + joint + "id=" + escaped, "store page");
}

void NativeAdsHandler::ClosebuttonClick() {
    // Only hides the slot; the chosen app and the catalogue stay, so a later FillSlot can show it
    // again.
    engine::SetActive(closeButton, false);
    if (PromoImage) PromoImage->GetGameObject().SetActive(false);
    engine::InvokeAll(onClosed);
}

}  // namespace game

ENGINE_REGISTER(game::NativeAdsHandler)
