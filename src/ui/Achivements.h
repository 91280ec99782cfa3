#pragma once
// The achievements panel: seven one-time coin rewards for progress (scenario levels unlocked,
// vehicles bought). A reward whose milestone is reached offers its claim button; a claimed one
// shows its tick for good (the stored "claim1" ... "claim7").
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"
#include "platform/ui/Widgets.h"

#include <vector>

namespace game {

class Achivements final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<Achivements>& s);

    int Amounts = 0;  // the balance shown
    engine::Ref<engine::Text> TotalAmounts;
    std::vector<engine::Ref<engine::GameObject>> Claim;  // 7 claim buttons
    std::vector<engine::Ref<engine::GameObject>> Tick;   // 7 marks of claimed rewards
    // Whether that claim button has been offered in this panel's life.
    bool claim1 = false;
    bool claim2 = false;
    bool claim3 = false;
    bool claim4 = false;
    bool claim5 = false;
    bool claim6 = false;
    bool claim7 = false;
    engine::Ref<engine::GameObject> congurlationpanel;  // carries a MoneyCounterAuto

    void OnEnable() override;

    void L1_Claim();
    void L2_Claim();
    void L3_Claim();
    void L4_Claim();
    void L5_Claim();
    void L6_Claim();
    void L7_Claim();
    void CongratulationClaim(int score);

private:
    void ClaimNumber(int number);
    bool& Offered(int number);
};

}  // namespace game
