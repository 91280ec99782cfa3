#pragma once
// The garage: a showroom of the vehicles with their specification bars and prices, where locked
// vehicles are bought with coins and the chosen one is stored for play. In the Manual Car Wash mode
// it browses the paintable vehicles instead. Its Play leads on to level selection, or straight
// into the town in free mode; the level buttons come back here to store the level and load it.
#include "level/Specification.h"

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"

#include <vector>

namespace engine {
class Text;
}

namespace game {

class DogSelectionManager final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<DogSelectionManager>& s);

    static inline DogSelectionManager* instance = nullptr;

    std::vector<engine::Ref<engine::GameObject>> selectedDogArray;  // the showroom models, by vehicle
    std::vector<int> Prices;
    std::vector<Specification> SpecificationValue;
    std::vector<engine::Ref<engine::GameObject>> sp_bar;  // each carries a filled
    std::vector<int> DirtModeVehicle;                     // vehicles offered in the Manual Car Wash mode
    int selectedDogValue = 0;
    int selectedDirtCar = 0;
    int ActiveDog = 1;
    engine::Ref<engine::GameObject> nextBtn;
    engine::Ref<engine::GameObject> backBtn;
    engine::Ref<engine::GameObject> nextDirt;
    engine::Ref<engine::GameObject> beckDirt;
    engine::Ref<engine::GameObject> MainNextBack;
    engine::Ref<engine::GameObject> DirtNextBack;
    engine::Ref<engine::GameObject> dogSelectionCanvas;
    engine::Ref<engine::GameObject> menuCanvas;
    engine::Ref<engine::GameObject> levelSelectionCanvas;
    engine::Ref<engine::GameObject> Env;
    engine::Ref<engine::GameObject> CurrentEnv;
    engine::Ref<engine::GameObject> lockSprite;
    engine::Ref<engine::Text> PriceText;  // its parent is the price tag
    engine::Ref<engine::GameObject> Play;
    engine::Ref<engine::GameObject> unlockPlayerButton;
    engine::Ref<engine::GameObject> notCash;
    engine::Ref<engine::GameObject> successPannel;
    engine::Ref<engine::GameObject> LOADING;  // a child carries the scene loader
    engine::Ref<engine::Text> coinText;
    engine::Ref<engine::Text> ls_cointext;
    engine::Ref<engine::GameObject> HandImage;
    engine::Ref<engine::GameObject> HandArrow;
    engine::Ref<engine::GameObject> CurrentPlayer;
    engine::Ref<engine::Text> nameText;  // the shown vehicle's name (optional)
    std::vector<std::string> names;      // by vehicle
    bool isReadyForPurchase = false;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ShowDog(int val);
    void OnNextPressed();
    void OnBackPressed();
    void OnNextDirt();
    void OnPreviousDirt();
    void RedirectToDogSelection();
    void Ps_PlayEvent();
    void SelectDogPlay();
    void SetLevelValue(int lValue);
    void LoadGamePlay();
    void ForTutorialPlay();
    void BackFromLevelScreen();
    void BackToMainCanvas();
    void UnlockSelectedDog();
    void UnlockDog(int dogVal);
    void Success_purchase();
    void Offsuccess();
    void OffNoCash();
    void GiveVideoReward();
    void ShowVideoAds();

    static constexpr const char* kUnlocked = "You have successfully Unlocked PowerFul Car.";
    static constexpr const char* kVideoReward = "    You are rewarded 500 coins.";

    // Whether vehicle VAL may be played: vehicle 0 always, any other once bought or won.
    static bool IsUnlocked(int val);

private:
    int Count() const { return static_cast<int>(selectedDogArray.size()); }
    int Price(int val) const;
    // A stored vehicle number the showroom can show: numbers past it read as vehicle 0, with a warning.
    int Held(int val, const char* what) const;
    void ShowDirtList();
    void RefreshCoins();
};

}  // namespace game
