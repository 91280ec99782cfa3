// The achievements panel of the gameplay scene: which claims a player's progress offers, what a
// claim pays and stores, and that a claimed reward stays claimed on every later opening.
#include "ui/Achivements.h"

#include "ui/CompletePanelFixture.h"
#include "ui/MoneyCounterAuto.h"

#include <string>

namespace game {
namespace {

// Opens the achievements panel inside the played gameplay scene and reads its claim buttons back
// as text. Progress has to be in the store before Open, because the panel works out its offers as
// it is switched on.
class AchivementsTest : public test::CompletePanelFixture {
protected:
    Achivements& Open() {
        Play("challange", 2, 0);
        Achivements* panel = world.FindObjectOfType<Achivements>(true);
        // An ASSERT needs a function returning void, so this one has to be an EXPECT.
        EXPECT_NE(panel, nullptr);
        panel->GetGameObject().SetActive(true);
        return *panel;
    }
    static std::string Offered(const Achivements& a) {
        std::string offered;
        // Button i shows as its number counted from 1, or a dash when hidden: the first two alone
        // give "12-----".
        for (std::size_t i = 0; i < a.Claim.size(); ++i) offered += a.Claim[i]->ActiveSelf() ? '1' + char(i) : '-';
        return offered;
    }
};

struct OfferCase {
    const char* name;
    int unlockLevel;
    int player1, player3;
    const char* offered;  // the claim buttons shown, by number
};

class AchivementsOfferTest : public AchivementsTest, public testing::WithParamInterface<OfferCase> {};

TEST_P(AchivementsOfferTest, OffersWhatIsReached) {
    const OfferCase& c = GetParam();
    store.SetInt("UNLOCKLEVEL", c.unlockLevel);
    store.SetInt("player1", c.player1);
    store.SetInt("player3", c.player3);
    EXPECT_EQ(Offered(Open()), c.offered);
}

// Level 3 brings claims 1 and 2, and level 10 adds claim 4. Claim 3 follows player1 even at level
// 1, while claim 5 needs player3: level 10 without it doesn't offer the fifth, as the claiming
// test below shows.
INSTANTIATE_TEST_SUITE_P(Progress, AchivementsOfferTest,
                         testing::Values(OfferCase{"FreshInstall", 1, 0, 0, "-------"},
                                         OfferCase{"SecondVehicleWhateverTheLevels", 1, 1, 0, "--3----"},
                                         OfferCase{"Level3", 3, 0, 0, "12-----"},
                                         OfferCase{"Level10AndFourthVehicle", 10, 0, 1, "12-45--"},
                                         OfferCase{"Everything", 20, 1, 1, "1234567"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AchivementsTest, ClaimingTheFourthPaysAThousandAndStaysClaimed) {
    store.SetInt("UNLOCKLEVEL", 10);
    store.SetInt("COINSEARNED", 40);
    Achivements& a = Open();
    a.L4_Claim();
    // The stored 40 plus the claim's 1000, paid in full before the counter has moved.
    EXPECT_EQ(store.GetInt("COINSEARNED", -1), 1040);
    EXPECT_EQ(store.GetInt("claim4", -1), 1);
    EXPECT_EQ(a.TotalAmounts->text, "1040");
    EXPECT_FALSE(a.Claim[3]->ActiveSelf());
    EXPECT_TRUE(a.Tick[3]->ActiveSelf());

    MoneyCounterAuto* counter = a.congurlationpanel->GetComponent<MoneyCounterAuto>();
    ASSERT_TRUE(a.congurlationpanel->ActiveInHierarchy());
    EXPECT_EQ(counter->rewradMoneyText[0]->text, "0");
    EXPECT_EQ(counter->reward, 1000);
    // Long enough to be partway through the count; the 2 s after it bring the text to its end.
    Step(0.3);
    EXPECT_NE(counter->rewradMoneyText[0]->text, "0") << "counting";
    Step(2);
    EXPECT_EQ(counter->rewradMoneyText[0]->text, "1000");
    EXPECT_EQ(store.GetInt("COINSEARNED", -1), 1040) << "the counter shows, it does not pay";

    // Switching the panel off and on is a later opening, so it has to find the claim in the stored
    // claim4.
    a.GetGameObject().SetActive(false);
    a.GetGameObject().SetActive(true);
    EXPECT_EQ(Offered(a), "12-----");
    EXPECT_TRUE(a.Tick[3]->ActiveSelf());
}

}  // namespace
}  // namespace game
