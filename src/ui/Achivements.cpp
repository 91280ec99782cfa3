/*
 * Opens claim buttons for reached milestones and pays their coins into the stored balance.
 * Enabling the panel compares saved progress with a fixed table, then lets the stored claims
 * override what it has just offered. The numbered claim methods share one path that pays, records
 * the claim and swaps the button for its tick. Rewards are numbered from 1, while the table and
 * the object lists count from 0.
 */
#include "ui/Achivements.h"

#include "progress/PrefsManager.h"
#include "progress/SoundManager.h"
#include "ui/MoneyCounterAuto.h"

#include "platform/core/Schema.h"

#include <array>
#include <string>

namespace game {
namespace {

// Sizes the reward table and the flag array in Offered; a new reward also needs its own flag and
// claim method.
constexpr int kCount = 7;

// The test is a plain function pointer, which a lambda without captures converts to, so the whole
// table can be constexpr.
struct Achievement {
    int reward;
    bool (*reached)();
};

// By number - 1: what opens the claim, and what it pays.
constexpr std::array<Achievement, kCount> kAchievements{{
    {200, [] { return PrefsManager::GetLevelLocking() >= 2; }},
    {300, [] { return PrefsManager::GetLevelLocking() >= 3; }},
    {500, [] { return PrefsManager::GetPlayerState(1) == 1; }},
    {1000, [] { return PrefsManager::GetLevelLocking() >= 10; }},
    {500, [] { return PrefsManager::GetPlayerState(3) == 1; }},
    {2000, [] { return PrefsManager::GetLevelLocking() >= 15; }},
    {2000, [] { return PrefsManager::GetLevelLocking() >= 20; }},
}};

// These keys hold the players' claims between sessions, so changing their form would make claimed
// rewards look unclaimed.
std::string ClaimKey(int number) { return "claim" + std::to_string(number); }

// A list shorter than the table yields null. Number 0 does too, since -1 becomes a huge unsigned
// index that fails the bounds test.
engine::GameObject* At(const std::vector<engine::Ref<engine::GameObject>>& list, int number) {
    const auto i = static_cast<std::size_t>(number - 1);
    return i < list.size() ? list[i].Get() : nullptr;
}

}  // namespace

void Achivements::Describe(engine::Schema<Achivements>& s) {
    s.Field("Amounts", &Achivements::Amounts)
        .Field("TotalAmounts", &Achivements::TotalAmounts)
        .Field("Claim", &Achivements::Claim)
        .Field("Tick", &Achivements::Tick)
        .Field("claim1", &Achivements::claim1)
        .Field("claim2", &Achivements::claim2)
        .Field("claim3", &Achivements::claim3)
        .Field("claim4", &Achivements::claim4)
        .Field("claim5", &Achivements::claim5)
        .Field("claim6", &Achivements::claim6)
        .Field("claim7", &Achivements::claim7)
        .Field("congurlationpanel", &Achivements::congurlationpanel)
        .Method("L1_Claim", &Achivements::L1_Claim)
        .Method("L2_Claim", &Achivements::L2_Claim)
        .Method("L3_Claim", &Achivements::L3_Claim)
        .Method("L4_Claim", &Achivements::L4_Claim)
        .Method("L5_Claim", &Achivements::L5_Claim)
        .Method("L6_Claim", &Achivements::L6_Claim)
        .Method("L7_Claim", &Achivements::L7_Claim)
        .Method("CongratulationClaim", &Achivements::CongratulationClaim);
}

void Achivements::OnEnable() {
    Amounts = PrefsManager::GetCoinsValue();
    if (TotalAmounts) TotalAmounts->text = std::to_string(Amounts);
    for (int number = 1; number <= kCount; ++number) {
        bool& offered = Offered(number);
        // The flag keeps a button from being shown again at a later enabling of the same panel.
        if (kAchievements[static_cast<std::size_t>(number - 1)].reached() && !offered) {
            engine::SetActive(At(Claim, number), true);
            offered = true;
        }
    }
    // This pass must come second: a claimed reward still meets its milestone, so after a reload
    // the first pass shows its button again and this one hides it.
    for (int number = 1; number <= kCount; ++number) {
        if (PrefsManager::GetInt(ClaimKey(number), 0) != 1) continue;
        engine::SetActive(At(Claim, number), false);
        engine::SetActive(At(Tick, number), true);
    }
}

void Achivements::L1_Claim() { ClaimNumber(1); }
void Achivements::L2_Claim() { ClaimNumber(2); }
void Achivements::L3_Claim() { ClaimNumber(3); }
void Achivements::L4_Claim() { ClaimNumber(4); }
void Achivements::L5_Claim() { ClaimNumber(5); }
void Achivements::L6_Claim() { ClaimNumber(6); }
void Achivements::L7_Claim() { ClaimNumber(7); }

void Achivements::ClaimNumber(int number) {
    // The reward comes from the same table row that opened the button, so number must lie in 1..7;
    // the index is not checked.
    CongratulationClaim(kAchievements[static_cast<std::size_t>(number - 1)].reward);
    // The stored 1 is what OnEnable reads to show the tick instead of the button from now on.
    PrefsManager::SetInt(ClaimKey(number), 1);
    engine::SetActive(At(Claim, number), false);
    engine::SetActive(At(Tick, number), true);
}

void Achivements::CongratulationClaim(int score) {
    // The panel is shown first, so its counter runs.
    engine::SetActive(congurlationpanel, true);
    if (congurlationpanel) {
        if (auto* counter = congurlationpanel->GetComponent<MoneyCounterAuto>()) counter->UpdateScore(score);
    }
    // The balance is read afresh instead of adding to Amounts, so coins changed since the panel
    // opened are kept: a stored 1200 and a reward of 300 give 1500.
    Amounts = PrefsManager::GetCoinsValue() + score;
    PrefsManager::SetCoinsValue(Amounts);
    if (TotalAmounts) TotalAmounts->text = std::to_string(Amounts);
    if (SoundManager* sound = SoundManager::Instance) sound->PlayOneShotSounds(sound->click);
}

// Returns a reference so that OnEnable can set the member itself. The separate fields stay because
// Describe binds each by name; the number must be 1..7.
bool& Achivements::Offered(int number) {
    bool* flags[kCount] = {&claim1, &claim2, &claim3, &claim4, &claim5, &claim6, &claim7};
    return *flags[number - 1];
}

}  // namespace game

ENGINE_REGISTER(game::Achivements)
