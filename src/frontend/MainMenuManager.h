#pragma once
// The main menu: the coin balance, the stored settings applied at start (volume, graphics
// quality, control scheme), the privacy dialog until it is accepted, the daily reward, the choice
// between the free town and the level modes, the settings panel, the exit dialog and the links.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"

#include <string>
#include <vector>

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace game {

class MainMenuManager final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<MainMenuManager>& s);

    static inline MainMenuManager* instance = nullptr;

    engine::Ref<engine::GameObject> soundOn;   // shown while muted
    engine::Ref<engine::GameObject> soundOff;  // shown while sound is on
    engine::Ref<engine::GameObject> ExitDialog;
    engine::Ref<engine::GameObject> settingPannel;
    engine::Ref<engine::GameObject> Modes;          // the level modes
    engine::Ref<engine::GameObject> ModeSelection;  // free town or levels
    engine::Ref<engine::GameObject> rewarded;       // its first child carries the text
    engine::Ref<engine::GameObject> dailyreward;
    engine::Ref<engine::Slider> volume_value;
    engine::Ref<engine::Text> CoinText;
    engine::Ref<engine::GameObject> lMark, MMark, HMark;
    engine::Ref<engine::GameObject> arrow, stering, tild;
    engine::Ref<engine::GameObject> PrivacyDialog;  // its first child holds the two pages
    bool isStart = false;

    // The links, settings of the scene; empty ones open nothing.
    std::string websiteUrl;       // the developer's web page
    std::string moreGamesUrl;     // the store's page of the developer's apps
    std::string storeDetailsUrl;  // the store's details page; the app's id is added as ?id=
    std::string appId;            // this app's package identifier

    // The daily rewards by day, day 1 first: coins, and the vehicle unlocked (-1: none).
    std::vector<int> dayCoins{1000, 2000, 0, 10000, 0, 25000, 0};
    std::vector<int> dayVehicles{-1, -1, 5, -1, 4, -1, 12};

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void PlayButtonClick();
    void ShowModeSelection();
    void FreeMode();
    void ChallangeMode(int modselect);
    void ModeSelected(int modselect);
    void ShowSettingsPanel();
    void BackfromSettingPannel();
    void SettingVolume(float value);
    void MuteEvent();
    void UnMuteEvent();
    void SetGraphicQuality(int value);
    void SetControlls(int value);
    void ShowPrivacyDialog();
    void Event_Privacy();
    void AcceptPolicy();
    void Event_VisitWebsite();
    void MoreGamesEvent();
    void RateUsButtonEvent();
    void QuitBtnEvent();
    void Yes();
    void No();
    void CloseAds(engine::GameObject* objectHide);
    void RewardedToUser();
    void offitagain();
    void ClickSound();
    void ButtonSound();
    void PlayOneShot();
    void Claim(int Day);

    // Where the chosen graphics quality reaches the renderer.
    static void ApplyQuality(int value);

    static constexpr const char* kRewarded = "You are rewarded 50 Coins.";

private:
    void MenuMusic();
    void SetSoundSources(bool enabled);
};

}  // namespace game
