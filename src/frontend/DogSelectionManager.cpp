/*
 * Runs the garage screen by switching scene objects on and off and keeping the choices in
 * PrefsManager. The ways in, RedirectToDogSelection, BackFromLevelScreen and the flagged branch of
 * Start, settle which vehicle to show and pass it to ShowDog, which updates lock, price, model,
 * bars and stored selection together. Normal browsing moves selectedDogValue through the vehicles,
 * while level mode 2 moves selectedDirtCar through DirtModeVehicle, whose entries are vehicle
 * numbers. A purchase applies to ActiveDog, which ShowDog sets, so a vehicle must be shown before
 * it is bought. SetLevelValue stores the level, then loads the gameplay scene.
 */
#include "frontend/DogSelectionManager.h"

#include "frontend/MenuActions.h"
#include "frontend/filled.h"
#include "progress/PrefsManager.h"

#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/core/World.h"
#include "platform/ui/Widgets.h"

#include <string>

namespace game {
namespace {

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

// The notice panel's message is the text on its first child.
engine::Text* NoticeText(const engine::Ref<engine::GameObject>& panel) {
    // GetChild(0) needs a child to exist, so a missing or childless panel gives null and callers
    // skip the message.
    if (!panel || panel->GetTransform().ChildCount() == 0) return nullptr;
    return panel->GetTransform().GetChild(0).GetGameObject().GetComponent<engine::Text>();
}

// The parent is switched rather than the text, so whatever else hangs under the tag hides with the
// number.
engine::GameObject* PriceTag(const engine::Ref<engine::Text>& price) {
    return price ? engine::ParentOf(price.Get()) : nullptr;
}

}  // namespace

void DogSelectionManager::Describe(engine::Schema<DogSelectionManager>& s) {
    // Success_purchase and GiveVideoReward pass the name Offsuccess to Invoke as a string, so keep
    // it the same here and there.
    s.Field("selectedDogArray", &DogSelectionManager::selectedDogArray)
        .Field("Prices", &DogSelectionManager::Prices)
        .Field("SpecificationValue", &DogSelectionManager::SpecificationValue)
        .Field("sp_bar", &DogSelectionManager::sp_bar)
        .Field("DirtModeVehicle", &DogSelectionManager::DirtModeVehicle)
        .Field("selectedDogValue", &DogSelectionManager::selectedDogValue)
        .Field("selectedDirtCar", &DogSelectionManager::selectedDirtCar)
        .Field("ActiveDog", &DogSelectionManager::ActiveDog)
        .Field("nextBtn", &DogSelectionManager::nextBtn)
        .Field("backBtn", &DogSelectionManager::backBtn)
        .Field("nextDirt", &DogSelectionManager::nextDirt)
        .Field("beckDirt", &DogSelectionManager::beckDirt)
        .Field("MainNextBack", &DogSelectionManager::MainNextBack)
        .Field("DirtNextBack", &DogSelectionManager::DirtNextBack)
        .Field("dogSelectionCanvas", &DogSelectionManager::dogSelectionCanvas)
        .Field("menuCanvas", &DogSelectionManager::menuCanvas)
        .Field("levelSelectionCanvas", &DogSelectionManager::levelSelectionCanvas)
        .Field("Env", &DogSelectionManager::Env)
        .Field("CurrentEnv", &DogSelectionManager::CurrentEnv)
        .Field("lockSprite", &DogSelectionManager::lockSprite)
        .Field("PriceText", &DogSelectionManager::PriceText)
        .Field("Play", &DogSelectionManager::Play)
        .Field("unlockPlayerButton", &DogSelectionManager::unlockPlayerButton)
        .Field("notCash", &DogSelectionManager::notCash)
        .Field("successPannel", &DogSelectionManager::successPannel)
        .Field("LOADING", &DogSelectionManager::LOADING)
        .Field("coinText", &DogSelectionManager::coinText)
        .Field("ls_cointext", &DogSelectionManager::ls_cointext)
        .Field("HandImage", &DogSelectionManager::HandImage)
        .Field("HandArrow", &DogSelectionManager::HandArrow)
        .Field("CurrentPlayer", &DogSelectionManager::CurrentPlayer)
        .Field("nameText", &DogSelectionManager::nameText)
        .Field("names", &DogSelectionManager::names)
        .Field("isReadyForPurchase", &DogSelectionManager::isReadyForPurchase)
        .Method("ShowDog", &DogSelectionManager::ShowDog)
        .Method("OnNextPressed", &DogSelectionManager::OnNextPressed)
        .Method("OnBackPressed", &DogSelectionManager::OnBackPressed)
        .Method("OnNextDirt", &DogSelectionManager::OnNextDirt)
        .Method("OnPreviousDirt", &DogSelectionManager::OnPreviousDirt)
        .Method("RedirectToDogSelection", &DogSelectionManager::RedirectToDogSelection)
        .Method("Ps_PlayEvent", &DogSelectionManager::Ps_PlayEvent)
        .Method("SelectDogPlay", &DogSelectionManager::SelectDogPlay)
        .Method("SetLevelValue", &DogSelectionManager::SetLevelValue)
        .Method("LoadGamePlay", &DogSelectionManager::LoadGamePlay)
        .Method("ForTutorialPlay", &DogSelectionManager::ForTutorialPlay)
        .Method("BackFromLevelScreen", &DogSelectionManager::BackFromLevelScreen)
        .Method("BackToMainCanvas", &DogSelectionManager::BackToMainCanvas)
        .Method("UnlockSelectedDog", &DogSelectionManager::UnlockSelectedDog)
        .Method("UnlockDog", &DogSelectionManager::UnlockDog)
        .Method("Success_purchase", &DogSelectionManager::Success_purchase)
        .Method("Offsuccess", &DogSelectionManager::Offsuccess)
        .Method("OffNoCash", &DogSelectionManager::OffNoCash)
        .Method("GiveVideoReward", &DogSelectionManager::GiveVideoReward)
        .Method("ShowVideoAds", &DogSelectionManager::ShowVideoAds)
        .Singleton(&DogSelectionManager::instance);
}

// Vehicle 0 is answered without reading the store, so a fresh player has something to drive.
bool DogSelectionManager::IsUnlocked(int val) { return val == 0 || PrefsManager::GetPlayerState(val) != 0; }

void DogSelectionManager::Start() {
    instance = this;
    RefreshCoins();
    Time().SetScale(1);
    // The showroom shows with the garage only: behind the menu its camera would have the idle menu
    // drawn again every frame.
    CurrentEnv = Env;
    // A stored 1 asks for the garage to open directly on vehicle 1, with the hand hints showing.
    // Any other value leaves the canvases as the scene has them.
    if (PrefsManager::GetComeForSelection() == 1) {
        engine::SetActive(CurrentEnv, true);
        engine::SetActive(dogSelectionCanvas, true);
        engine::SetActive(menuCanvas, false);
        ShowDog(1);
        selectedDogValue = 1;
        // The request is used up here, so the next start does not open the garage again.
        PrefsManager::SetComeForSelection(0);
        // Must follow ShowDog, which sets both arrows itself outside level mode 2 and would bring
        // them back.
        engine::SetActive(nextBtn, false);
        engine::SetActive(backBtn, false);
        engine::SetActive(HandImage, true);
        engine::SetActive(HandArrow, true);
    }
}

// Polling each frame lets coins changed by other code reach both labels without a notification.
void DogSelectionManager::Update() { RefreshCoins(); }

void DogSelectionManager::OnDestroy() {
    // Cleared only while it still points here, so a newer manager that has already taken the slot
    // in its Start keeps it.
    if (instance == this) instance = nullptr;
}

void DogSelectionManager::RefreshCoins() {
    const std::string balance = std::to_string(PrefsManager::GetCoinsValue());
    SetText(coinText, balance);
    SetText(ls_cointext, balance);
}

// A vehicle number outside the list reads as price 0 instead of indexing past the end.
int DogSelectionManager::Price(int val) const {
    return val >= 0 && val < static_cast<int>(Prices.size()) ? Prices[val] : 0;
}

// With no vehicles at all this still returns 0, which is then not a valid index; ShowDog therefore
// tests Count() before using the result.
int DogSelectionManager::Held(int val, const char* what) const {
    if (val >= 0 && val < Count()) return val;
    engine::Log::Warning("[menu] DogSelectionManager: ", what, " ", val, " is not one of the ", Count(),
                         " vehicles; vehicle 0 is shown");
    return 0;
}

// Brings the whole showroom to vehicle VAL. In level mode 2 selectedDirtCar must already hold the
// new position, because it is stored from here.
void DogSelectionManager::ShowDog(int val) {
    if (Count() == 0) return;
    val = Held(val, "vehicle");
    ActiveDog = val;
    SetText(PriceText, std::to_string(Price(val)));
    const bool unlocked = IsUnlocked(val);
    // Play and the unlock button are opposites: a locked vehicle shows padlock, price tag and
    // unlock button, an unlocked one shows Play alone.
    engine::SetActive(lockSprite, !unlocked);
    engine::SetActive(PriceTag(PriceText), !unlocked);
    engine::SetActive(Play, unlocked);
    engine::SetActive(unlockPlayerButton, !unlocked);

    // Every model goes off before one comes on, so it does not matter which was showing, or
    // whether Ps_PlayEvent had hidden them all.
    for (const auto& model : selectedDogArray) engine::SetActive(model, false);
    // BackFromLevelScreen reads this back to return to the same vehicle.
    PrefsManager::SetSelectedPlayerValue(val);
    CurrentPlayer = selectedDogArray[val];
    engine::SetActive(CurrentPlayer, true);
    if (val < static_cast<int>(names.size())) SetText(nameText, names[val]);

    // Bars without a matching value get endpoint 0, so nothing is left over from the previous
    // vehicle. With three values and four bars, the fourth bar gets 0.
    const std::vector<int>* values = val < static_cast<int>(SpecificationValue.size()) ? &SpecificationValue[val].Values : nullptr;
    for (std::size_t i = 0; i < sp_bar.size(); ++i) {
        filled* bar = sp_bar[i] ? sp_bar[i]->GetComponent<filled>() : nullptr;
        if (bar) bar->SetEndpoint(values && i < values->size() ? (*values)[i] : 0);
    }

    // What is stored here is the position in DirtModeVehicle, not the vehicle number. If that list
    // is {2, 5} and position 1 is chosen, vehicle 5 is shown and 1 is stored. The normal arrows
    // are left alone in this mode.
    if (PrefsManager::GetLevelMode() == 2) {
        PrefsManager::SetDirtSelectedPlayerValue(selectedDirtCar);
    } else if (val == Count() - 1) {
        engine::SetActive(nextBtn, false);
        engine::SetActive(backBtn, true);
    } else {
        engine::SetActive(nextBtn, true);
        engine::SetActive(backBtn, val != 0);
    }
    selectedDogValue = val;
}

void DogSelectionManager::OnNextPressed() {
    menu::Click();
    // With five vehicles the last number is 4, so a press at 4 changes nothing. An empty list
    // gives 0 >= -1 and stops here too.
    if (selectedDogValue >= Count() - 1) return;
    ++selectedDogValue;
    ShowDog(selectedDogValue);
    // ShowDog skips these arrows in level mode 2, so they are set here whatever the mode.
    engine::SetActive(nextBtn, selectedDogValue != Count() - 1);
    engine::SetActive(backBtn, true);
}

void DogSelectionManager::OnBackPressed() {
    menu::Click();
    // The first vehicle is the end of the row; browsing does not wrap round.
    if (selectedDogValue <= 0) return;
    --selectedDogValue;
    ShowDog(selectedDogValue);
    engine::SetActive(nextBtn, true);
    engine::SetActive(backBtn, selectedDogValue != 0);
}

void DogSelectionManager::OnNextDirt() {
    menu::Click();
    const int count = static_cast<int>(DirtModeVehicle.size());
    if (selectedDirtCar >= count - 1) return;
    // The position moves before ShowDog runs, because ShowDog stores it; the other order would
    // save the previous one.
    ++selectedDirtCar;
    ShowDog(DirtModeVehicle[selectedDirtCar]);
    // ShowDog never touches the paintable arrows, so each step has to set them itself.
    engine::SetActive(nextDirt, selectedDirtCar != count - 1);
    engine::SetActive(beckDirt, true);
}

void DogSelectionManager::OnPreviousDirt() {
    menu::Click();
    // The empty test is needed as well: ShowDirtList range-checks the stored position only when
    // the list has entries, so a positive position can stand beside an empty list.
    if (selectedDirtCar <= 0 || DirtModeVehicle.empty()) return;
    --selectedDirtCar;
    ShowDog(DirtModeVehicle[selectedDirtCar]);
    engine::SetActive(nextDirt, true);
    engine::SetActive(beckDirt, selectedDirtCar != 0);
}

// Opens paintable browsing at the stored position and swaps the normal arrow group for its own.
void DogSelectionManager::ShowDirtList() {
    const int count = static_cast<int>(DirtModeVehicle.size());
    int position = PrefsManager::GetDirtSelectedPlayerValue();
    if (count > 0 && (position < 0 || position >= count)) {
        engine::Log::Warning("[menu] DogSelectionManager: stored SELECTEDPlayerDirt ", position, " is not one of the ",
                             count, " paintable vehicles; the first is shown");
        position = 0;
    }
    // Set ahead of ShowDog, which writes this field back to the store in level mode 2.
    selectedDirtCar = position;
    if (count > 0) ShowDog(DirtModeVehicle[position]);
    // Of three vehicles, position 0 offers next only, 1 offers both and 2 offers back only.
    engine::SetActive(nextDirt, position < count - 1);
    engine::SetActive(beckDirt, position > 0);
    engine::SetActive(DirtNextBack, true);
    engine::SetActive(MainNextBack, false);
}

void DogSelectionManager::RedirectToDogSelection() {
    menu::Click();
    engine::SetActive(CurrentEnv, true);
    engine::SetActive(dogSelectionCanvas, true);
    engine::SetActive(menuCanvas, false);
    if (PrefsManager::GetLevelMode() == 2) {
        ShowDirtList();
        return;
    }
    // UnlockDog stores the vehicle it sold under this setting, so the garage reopens on the latest
    // purchase.
    const int last = Held(PrefsManager::GetLastJeepUnlock(), "stored UnlockLastjeep");
    ShowDog(last);
    engine::SetActive(DirtNextBack, false);
    engine::SetActive(MainNextBack, true);
    selectedDogValue = last;
}

// Clears the showroom away before level selection. BackFromLevelScreen switches the environment on
// again, and its ShowDog call restores one model.
void DogSelectionManager::Ps_PlayEvent() {
    menu::Click();
    engine::SetActive(CurrentEnv, false);
    for (const auto& model : selectedDogArray) engine::SetActive(model, false);
    SetText(ls_cointext, std::to_string(PrefsManager::GetCoinsValue()));
    SelectDogPlay();
}

void DogSelectionManager::SelectDogPlay() {
    menu::Click();
    engine::SetActive(levelSelectionCanvas, true);
    // Free mode has no level to pick, so loading begins at once; otherwise the player's choice
    // arrives through SetLevelValue.
    if (PrefsManager::IsFreeMode()) {
        menu::LoadThrough(LOADING.Get(), "GameplayFinal", "DogSelectionManager.SelectDogPlay");
        engine::Log::Info("Called it");
    }
}

void DogSelectionManager::SetLevelValue(int lValue) {
    menu::Click();
    // Stored before loading starts, since LoadGamePlay carries no level of its own.
    PrefsManager::SetCurrentLevel(lValue);
    LoadGamePlay();
}

void DogSelectionManager::LoadGamePlay() { menu::LoadThrough(LOADING.Get(), "GameplayFinal", "DogSelectionManager.LoadGamePlay"); }

void DogSelectionManager::ForTutorialPlay() {
    engine::SetActive(levelSelectionCanvas, true);
    engine::SetActive(menuCanvas, false);
    // Game mode, level 1 and level mode 0 are fixed before the load, so choices left from earlier
    // play do not carry into the tutorial.
    PrefsManager::SetGameMode(PrefsManager::kChallengeMode);
    PrefsManager::SetCurrentLevel(1);
    PrefsManager::SetLevelMode(0);
    menu::LoadThrough(LOADING.Get(), "GameplayFinal", "DogSelectionManager.ForTutorialPlay");
}

// Level mode decides where back leads: 2 returns to the paintable vehicles, 1 to the main menu,
// and the rest to the stored vehicle.
void DogSelectionManager::BackFromLevelScreen() {
    engine::SetActive(CurrentEnv, true);
    menu::Click();
    engine::SetActive(levelSelectionCanvas, false);
    engine::SetActive(dogSelectionCanvas, true);
    const int mode = PrefsManager::GetLevelMode();
    if (mode == 2) {
        ShowDirtList();
    } else if (mode == 1) {
        // Level mode 1 passes over the garage, so the canvas and environment switched on above go
        // off again.
        engine::SetActive(dogSelectionCanvas, false);
        engine::SetActive(menuCanvas, true);
        engine::SetActive(CurrentEnv, false);
    } else {
        const int selected = Held(PrefsManager::GetSelectedPlayerValue(), "stored SELECTEDPlayer");
        ShowDog(selected);
        engine::SetActive(MainNextBack, true);
        engine::SetActive(DirtNextBack, false);
        selectedDogValue = selected;
    }
}

void DogSelectionManager::BackToMainCanvas() {
    menu::Click();
    engine::SetActive(dogSelectionCanvas, false);
    engine::SetActive(menuCanvas, true);
    engine::SetActive(CurrentEnv, false);
}

void DogSelectionManager::UnlockSelectedDog() { UnlockDog(Price(ActiveDog)); }

// DOGVAL is the price in coins, not a vehicle number; the vehicle bought is ActiveDog.
void DogSelectionManager::UnlockDog(int dogVal) {
    menu::Click();
    // A second press before the panel changes (a double click) finds the vehicle bought already.
    if (IsUnlocked(ActiveDog)) return;
    const int balance = PrefsManager::GetCoinsValue();
    // A balance equal to the price is enough: 500 coins buy a 500-coin vehicle and leave 0, while
    // 499 raise the notice and change nothing.
    if (balance < dogVal) {
        engine::SetActive(notCash, true);
        return;
    }
    // Ownership and the new balance are written first, because Success_purchase redraws the coin
    // labels from the store.
    PrefsManager::SetPlayerState(ActiveDog, 1);
    PrefsManager::SetCoinsValue(balance - dogVal);
    Success_purchase();
    PrefsManager::SetLastJeepUnlock(ActiveDog);
}

// Puts the controls into the unlocked state directly, without another ShowDog, and leaves the
// notice to a delayed Offsuccess.
void DogSelectionManager::Success_purchase() {
    isReadyForPurchase = true;
    engine::SetActive(successPannel, true);
    Invoke("Offsuccess", 3);
    if (engine::Text* text = NoticeText(successPannel)) text->text = kUnlocked;
    engine::SetActive(lockSprite, false);
    engine::SetActive(Play, true);
    engine::SetActive(unlockPlayerButton, false);
    RefreshCoins();
    engine::SetActive(PriceTag(PriceText), false);
}

void DogSelectionManager::Offsuccess() { engine::SetActive(successPannel, false); }

void DogSelectionManager::OffNoCash() { engine::SetActive(notCash, false); }

void DogSelectionManager::GiveVideoReward() {
    // The text in kVideoReward also names 500, so change both together.
    PrefsManager::SetCoinsValue(PrefsManager::GetCoinsValue() + 500);
    engine::SetActive(successPannel, true);
    // Purchases use this same panel, so the message is written each time it is raised.
    if (engine::Text* text = NoticeText(successPannel)) text->text = kVideoReward;
    Invoke("Offsuccess", 3);
    RefreshCoins();
}

void DogSelectionManager::ShowVideoAds() {}

}  // namespace game

ENGINE_REGISTER(game::DogSelectionManager)
