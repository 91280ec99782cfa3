/*
 * Runs the main menu: at start it brings the saved settings to the audio, the renderer and the
 * widgets, and afterwards it turns button calls into stored values and panel changes. PrefsManager
 * holds the shared state, written as each choice is made and read back at the next Start. Start
 * mends those values before using them, then applies quality and controls through the same setters
 * the buttons use, with isStart keeping them silent. Choosing a game mode stores it and hands over
 * to DogSelectionManager, while coins come in through Claim and RewardedToUser.
 */
#include "frontend/MainMenuManager.h"

#include "frontend/DogSelectionManager.h"
#include "frontend/MenuActions.h"
#include "progress/PrefsManager.h"
#include "progress/SoundManager.h"
#include "services/AdMob_Vq.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/core/World.h"
#include "platform/engine/Application.h"
#include "platform/engine/Browser.h"
#include "platform/render/Screen.h"
#include "platform/ui/DailyReward.h"
#include "platform/ui/Widgets.h"

#include <algorithm>
#include <string>

namespace game {
namespace {

// The three levels that have a mark in the settings panel. Values between them, such as 2 or 5,
// pass the check in MendStoredSettings but move no mark.
constexpr int kLowQuality = 1;
constexpr int kMediumQuality = 3;
constexpr int kHighQuality = 6;

// Shows exactly the mark of VALUE when it is one of the three; any other value leaves them.
void Mark(int value, int a, int b, int c, const engine::Ref<engine::GameObject>& markA,
          const engine::Ref<engine::GameObject>& markB, const engine::Ref<engine::GameObject>& markC) {
    // Without this return an unlisted value would switch all three marks off.
    if (value != a && value != b && value != c) return;
    engine::SetActive(markA, value == a);
    engine::SetActive(markB, value == b);
    engine::SetActive(markC, value == c);
}

// Gives null when the object is unset, has no child, or its first child carries no text, so a
// caller needs only one test.
engine::Text* FirstChildText(const engine::Ref<engine::GameObject>& object) {
    if (!object || object->GetTransform().ChildCount() == 0) return nullptr;
    return object->GetTransform().GetChild(0).GetGameObject().GetComponent<engine::Text>();
}

// The new balance goes straight to the store; the coin label picks it up in Update.
void AddCoins(int amount) { PrefsManager::SetCoinsValue(PrefsManager::GetCoinsValue() + amount); }

// Saved values the menu cannot show are put back to what it can, once, with a line in the log.
void MendStoredSettings() {
    const int coins = PrefsManager::GetCoinsValue();
    if (coins < 0) {
        engine::Log::Warning("[menu] stored COINSEARNED ", coins, " is negative; set to 0");
        PrefsManager::SetCoinsValue(0);
    }
    const float sound = PrefsManager::GetSound();
    // The range test is negated so that NaN, which fails both comparisons, is caught as well. NaN
    // is not above 1 either, so it becomes 0; 1.5 becomes 1 and -0.2 becomes 0.
    if (!(sound >= 0 && sound <= 1)) {
        const float held = sound > 1 ? 1.0f : 0.0f;
        engine::Log::Warning("[menu] stored sounds ", sound, " is not within 0..1; set to ", held);
        PrefsManager::SetSound(held);
    }
    const int quality = PrefsManager::GetGameQuality();
    // A stored 0 or 7 becomes 6, while 4 lies inside the range and is kept although it has no
    // mark.
    if (quality < kLowQuality || quality > kHighQuality) {
        engine::Log::Warning("[menu] stored Quality ", quality, " is not a quality level; set to ", kHighQuality);
        PrefsManager::SetGameQuality(kHighQuality);
    }
    const int controls = PrefsManager::GetControlls();
    if (controls < 0 || controls > 2) {
        engine::Log::Warning("[menu] stored Controls ", controls, " is not a control scheme; set to 0");
        PrefsManager::SetControlls(0);
    }
}

}  // namespace

void MainMenuManager::Describe(engine::Schema<MainMenuManager>& s) {
    s.Field("soundOn", &MainMenuManager::soundOn)
        .Field("soundOff", &MainMenuManager::soundOff)
        .Field("ExitDialog", &MainMenuManager::ExitDialog)
        .Field("settingPannel", &MainMenuManager::settingPannel)
        .Field("Modes", &MainMenuManager::Modes)
        .Field("ModeSelection", &MainMenuManager::ModeSelection)
        .Field("rewarded", &MainMenuManager::rewarded)
        .Field("dailyreward", &MainMenuManager::dailyreward)
        .Field("volume_value", &MainMenuManager::volume_value)
        .Field("CoinText", &MainMenuManager::CoinText)
        .Field("lMark", &MainMenuManager::lMark)
        .Field("MMark", &MainMenuManager::MMark)
        .Field("HMark", &MainMenuManager::HMark)
        .Field("arrow", &MainMenuManager::arrow)
        .Field("stering", &MainMenuManager::stering)
        .Field("tild", &MainMenuManager::tild)
        .Field("PrivacyDialog", &MainMenuManager::PrivacyDialog)
        .Field("isStart", &MainMenuManager::isStart)
        .Field("websiteUrl", &MainMenuManager::websiteUrl)
        .Field("moreGamesUrl", &MainMenuManager::moreGamesUrl)
        .Field("storeDetailsUrl", &MainMenuManager::storeDetailsUrl)
        .Field("appId", &MainMenuManager::appId)
        .Field("dayCoins", &MainMenuManager::dayCoins)
        .Field("dayVehicles", &MainMenuManager::dayVehicles)
        .Method("PlayButtonClick", &MainMenuManager::PlayButtonClick)
        .Method("ShowModeSelection", &MainMenuManager::ShowModeSelection)
        .Method("FreeMode", &MainMenuManager::FreeMode)
        .Method("ChallangeMode", &MainMenuManager::ChallangeMode)
        .Method("ModeSelected", &MainMenuManager::ModeSelected)
        .Method("ShowSettingsPanel", &MainMenuManager::ShowSettingsPanel)
        .Method("BackfromSettingPannel", &MainMenuManager::BackfromSettingPannel)
        .Method("SettingVolume", &MainMenuManager::SettingVolume)
        .Method("MuteEvent", &MainMenuManager::MuteEvent)
        .Method("UnMuteEvent", &MainMenuManager::UnMuteEvent)
        .Method("SetGraphicQuality", &MainMenuManager::SetGraphicQuality)
        .Method("SetControlls", &MainMenuManager::SetControlls)
        .Method("ShowPrivacyDialog", &MainMenuManager::ShowPrivacyDialog)
        .Method("Event_Privacy", &MainMenuManager::Event_Privacy)
        .Method("AcceptPolicy", &MainMenuManager::AcceptPolicy)
        .Method("Event_VisitWebsite", &MainMenuManager::Event_VisitWebsite)
        .Method("MoreGamesEvent", &MainMenuManager::MoreGamesEvent)
        .Method("RateUsButtonEvent", &MainMenuManager::RateUsButtonEvent)
        .Method("QuitBtnEvent", &MainMenuManager::QuitBtnEvent)
        .Method("Yes", &MainMenuManager::Yes)
        .Method("No", &MainMenuManager::No)
        .Method("CloseAds", &MainMenuManager::CloseAds)
        .Method("RewardedToUser", &MainMenuManager::RewardedToUser)
        .Method("offitagain", &MainMenuManager::offitagain)
        .Method("ClickSound", &MainMenuManager::ClickSound)
        .Method("ButtonSound", &MainMenuManager::ButtonSound)
        .Method("PlayOneShot", &MainMenuManager::PlayOneShot)
        .Method("Claim", &MainMenuManager::Claim)
        .Singleton(&MainMenuManager::instance);
}

void MainMenuManager::Start() {
    instance = this;
    AdMob_Vq::RequestBanner();
    // Must come before the reads below: they use the stored values without checking, and the
    // volume goes straight to the listener.
    MendStoredSettings();
    if (PrefsManager::GetFirstTimeGame() == 0) engine::SetActive(dailyreward, true);
    const float sound = PrefsManager::GetSound();
    engine::AudioListener::volume = sound;
    // Set without notifying, so that placing the slider does not raise the change event a player's
    // drag would.
    if (engine::Slider* slider = volume_value.Get()) slider->SetValueWithoutNotify(sound);
    Time().SetScale(1);
    if (CoinText) CoinText->text = std::to_string(PrefsManager::GetCoinsValue());
    // While this is set the two setters below make no click. SetControlls clears it, so it has to
    // run last; with the two swapped, SetGraphicQuality would click as the menu opens.
    isStart = true;
    SetGraphicQuality(PrefsManager::GetGameQuality());
    SetControlls(PrefsManager::GetControlls());
    ShowPrivacyDialog();
    // A request that is served once: it is reset as the panel opens, so later starts do not open
    // the mode selection again by themselves.
    if (PrefsManager::GetComeForModeSelection() == 1) {
        engine::SetActive(ModeSelection, true);
        PrefsManager::SetComeForModeSelection(0);
    }
    MenuMusic();
    AdMob_Vq::HideRectBanner();
}

void MainMenuManager::Update() {
    // Read afresh at each update, so coins paid elsewhere show up without the paying code knowing
    // this label.
    if (CoinText) CoinText->text = std::to_string(PrefsManager::GetCoinsValue());
}

// Paired with OnDisable, so that the event delivers claims only while the menu is enabled.
void MainMenuManager::OnEnable() { engine::DailyReward::OnClaim.Subscribe(this, &MainMenuManager::Claim); }

void MainMenuManager::OnDisable() { engine::DailyReward::OnClaim.Unsubscribe(this, &MainMenuManager::Claim); }

void MainMenuManager::OnDestroy() {
    // Only the current holder clears the pointer; a newer menu that has already taken it keeps its
    // place.
    if (instance == this) instance = nullptr;
}

void MainMenuManager::PlayButtonClick() {
    menu::Click();
    engine::SetActive(ModeSelection, true);
}

void MainMenuManager::ShowModeSelection() {
    engine::SetActive(Modes, true);
    menu::Click();
}

void MainMenuManager::FreeMode() {
    menu::Click();
    engine::SetActive(Modes, false);
    PrefsManager::SetGameMode(PrefsManager::kFreeMode);
    // Without a garage the mode is still stored and the panel closed, but no selection screen
    // follows.
    if (DogSelectionManager* garage = DogSelectionManager::instance) garage->RedirectToDogSelection();
}

void MainMenuManager::ChallangeMode(int modselect) {
    menu::Click();
    ModeSelected(modselect);
}

void MainMenuManager::ModeSelected(int modselect) {
    engine::SetActive(Modes, false);
    // Both values are stored before the garage is looked up, so the choice is kept even when there
    // is none, and the garage is called with the new mode already in place.
    PrefsManager::SetGameMode(PrefsManager::kChallengeMode);
    PrefsManager::SetLevelMode(modselect);
    DogSelectionManager* garage = DogSelectionManager::instance;
    if (!garage) return;
    // The Mobile Car Wash levels bring their own vehicle: no garage on the way.
    if (modselect == 1) {
        // This path does not go through RedirectToDogSelection, so it switches the two canvases
        // itself before it confirms the selection.
        engine::SetActive(garage->dogSelectionCanvas, true);
        engine::SetActive(garage->menuCanvas, false);
        garage->SelectDogPlay();
    } else {
        garage->RedirectToDogSelection();
    }
}

void MainMenuManager::ShowSettingsPanel() {
    engine::SetActive(settingPannel, true);
    menu::Click();
}

void MainMenuManager::BackfromSettingPannel() {
    engine::SetActive(settingPannel, false);
    menu::Click();
}

void MainMenuManager::SettingVolume(float value) {
    // The listener and the store get the same clamped value: 1.2 is both heard and saved as 1.
    const float volume = std::clamp(value, 0.0f, 1.0f);
    engine::AudioListener::volume = volume;
    PrefsManager::SetSound(volume);
}

void MainMenuManager::SetSoundSources(bool enabled) {
    // The tagged object carries the music source and its first child the effects source. Each is
    // looked up on its own, so one that is missing does not stop the other from being switched.
    engine::GameObject* service = GetWorld().FindWithTag("SoundManager");
    if (!service) return;
    if (auto* music = service->GetComponent<engine::AudioSource>()) music->SetEnabled(enabled);
    if (service->GetTransform().ChildCount() > 0) {
        if (auto* effects = service->GetTransform().GetChild(0).GetGameObject().GetComponent<engine::AudioSource>()) {
            effects->SetEnabled(enabled);
        }
    }
}

void MainMenuManager::MuteEvent() {
    SetSoundSources(false);
    engine::SetActive(soundOn, true);
    engine::SetActive(soundOff, false);
    // Muting is kept as a stored volume of 0, so the next Start sets both the listener and the
    // slider to 0.
    PrefsManager::SetSound(0);
}

void MainMenuManager::UnMuteEvent() {
    // The sources come back on before the click below, so the click is not requested while they
    // are still disabled.
    SetSoundSources(true);
    engine::SetActive(soundOn, false);
    engine::SetActive(soundOff, true);
    menu::Click();
    PrefsManager::SetSound(1);
}

void MainMenuManager::SetGraphicQuality(int value) {
    // Mark, store and renderer are updated together here, for a button press as well as for the
    // stored level at start.
    Mark(value, kLowQuality, kMediumQuality, kHighQuality, lMark, MMark, HMark);
    PrefsManager::SetGameQuality(value);
    ApplyQuality(value);
    if (!isStart) menu::Click();
}

// The renderer's quality hook: it takes the level at once (1 low, 3 medium, 6 high; it reads any
// other value as its nearest level of its own). Finer quality settings plug in here.
void MainMenuManager::ApplyQuality(int value) { engine::Screen::Current().quality = engine::QualityLevel(value); }

void MainMenuManager::SetControlls(int value) {
    // Tested before isStart is cleared below: the call from Start stays silent and the calls after
    // it click.
    if (!isStart) menu::Click();
    Mark(value, 0, 1, 2, arrow, stering, tild);
    isStart = false;
    PrefsManager::SetControlls(value);
}

// The test result is passed as the active state, so this also hides the dialog once the policy is
// accepted, whichever way the scene has it set.
void MainMenuManager::ShowPrivacyDialog() { engine::SetActive(PrivacyDialog, PrefsManager::GetPrivacyPolicy() == 0); }

void MainMenuManager::Event_Privacy() {
    MenuMusic();
    engine::SetActive(PrivacyDialog, true);
    // The dialog is already open at this point; if it has no page holder, only the choice of page
    // is dropped.
    if (!PrivacyDialog || PrivacyDialog->GetTransform().ChildCount() == 0) return;
    const engine::Transform& pages = PrivacyDialog->GetTransform().GetChild(0);
    // Opened from a button, the dialog shows its second page instead of its first. Each page is
    // checked separately, so a holder with a single child just has that child hidden.
    if (pages.ChildCount() > 0) pages.GetChild(0).GetGameObject().SetActive(false);
    if (pages.ChildCount() > 1) pages.GetChild(1).GetGameObject().SetActive(true);
}

void MainMenuManager::AcceptPolicy() {
    // Any value other than 0 keeps ShowPrivacyDialog from opening the dialog at later starts.
    PrefsManager::SetPrivacyPolicy(1);
    engine::SetActive(PrivacyDialog, false);
}

void MainMenuManager::Event_VisitWebsite() {
    MenuMusic();
    engine::Browser::Open(websiteUrl, "website");
}

void MainMenuManager::MoreGamesEvent() {
    menu::Click();
    engine::Browser::Open(moreGamesUrl, "more games");
}

void MainMenuManager::RateUsButtonEvent() {
    menu::Click();
    // An empty address is passed on unchanged. With the id added it would read "?id=" and more,
    // and would no longer count as an empty link that opens nothing.
    if (storeDetailsUrl.empty()) {
        engine::Browser::Open(storeDetailsUrl, "rate us");
        return;
    }
    // An address that already has a query is continued with '&': one ending in "?hl=en" goes on
    // with "&id=", one without a '?' with "?id=".
    const char joint = storeDetailsUrl.find('?') == std::string::npos ? '?' : '&';
    engine::Browser::Open(storeDetailsUrl + joint + "id=" + appId, "rate us");
}

void MainMenuManager::QuitBtnEvent() {
    engine::SetActive(ExitDialog, true);
    menu::Click();
}

// Every setting is in the store the moment it is made, so leaving never cuts a write in half.
void MainMenuManager::Yes() { engine::Application::Quit(); }

void MainMenuManager::No() {
    engine::SetActive(ExitDialog, false);
    menu::Click();
}

void MainMenuManager::CloseAds(engine::GameObject* objectHide) {
    // The button names the panel to hide; with none given only the click remains.
    if (objectHide) objectHide->SetActive(false);
    menu::Click();
}

void MainMenuManager::RewardedToUser() {
    // The text is written before the panel is shown, and a panel without a text is still shown.
    if (engine::Text* text = FirstChildText(rewarded)) text->text = kRewarded;
    engine::SetActive(rewarded, true);
    AddCoins(50);
    // The delay concerns only the panel; the coins are already paid by then.
    Invoke("offitagain", 2);
}

void MainMenuManager::offitagain() { engine::SetActive(rewarded, false); }

void MainMenuManager::ClickSound() { menu::Click(); }

void MainMenuManager::ButtonSound() { menu::Click(); }

void MainMenuManager::PlayOneShot() { menu::Click(); }

void MainMenuManager::Claim(int Day) {
    engine::Log::Info("Day=", Day);
    // Days count from 1 and the lists from 0. Day 0 turns into the largest index there is, but the
    // range test returns before it is used.
    const auto day = static_cast<std::size_t>(Day - 1);
    if (Day < 1 || Day > 7) return;
    // The lists are scene fields and may hold fewer than seven entries, hence the size tests. With
    // the defaults day 4 pays 10000 coins, while day 3 pays none and unlocks vehicle 5.
    if (day < dayCoins.size() && dayCoins[day] > 0) {
        AddCoins(dayCoins[day]);
        // The daily panel offers the same amount again for a video.
        if (engine::DailyReward* daily = GetWorld().FindObjectOfType<engine::DailyReward>()) daily->SetAmount(dayCoins[day]);
    }
    // Vehicle 0 is a valid entry, so only a negative number means none. By default day 7 skips the
    // coins above and sets the state of vehicle 12 to 1.
    if (day < dayVehicles.size() && dayVehicles[day] >= 0) PrefsManager::SetPlayerState(dayVehicles[day], 1);
}

void MainMenuManager::MenuMusic() {
    // Without the audio service the menu simply stays without music.
    if (SoundManager* sound = SoundManager::Instance) sound->PlayAudio(sound->menuSound);
}

}  // namespace game

ENGINE_REGISTER(game::MainMenuManager)
