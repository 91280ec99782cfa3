#include "progress/Data.h"

#include "platform/analytics/Analytics.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/core/World.h"

namespace game {
namespace {

void Send(std::string_view name, const engine::AnalyticsParams& params) {
    if (engine::AnalyticsLog* log = engine::AnalyticsLog::Current()) log->Event(name, params);
}

}  // namespace

int Data::AdType = 0;

// Scene wiring has these two; being static, they run whichever Data instance a call reaches.
void Data::Describe(engine::Schema<Data>& s) {
    s.Method("SendButtonName", &Data::SendButtonName).Method("SendOpenWordEvent", &Data::SendOpenWordEvent);
}

void Data::Start() { GetWorld().DontDestroyOnLoad(GetGameObject()); }

void Data::SendScreenName(std::string_view currentScene) {
    Send("GameScreens", engine::AnalyticsParams().Add("Screen", std::string(currentScene)));
}

void Data::SendImpressionName(std::string_view Name) {
    Send("Admob", engine::AnalyticsParams().Add(std::string(Name), "AdShow"));
}

void Data::SendButtonName(std::string_view ButtonName) {
    Send("Buttons", engine::AnalyticsParams().Add("ButtonNames", std::string(ButtonName)));
}

void Data::SendOpenWordEvent(std::string_view name, std::string_view time, int points) {
    Send("OpenWorld", engine::AnalyticsParams().Add("Mode " + std::string(name) + " " + std::string(time),
                                                     engine::AnalyticsParams().Add("CustomerPick", points)));
}

void Data::SendCompleteEvent(int mode, int Level) {
    engine::Log::Info("Mode ", mode, " Level ", Level);
    Send("LevelComplete", engine::AnalyticsParams().Add("Mode  " + std::to_string(mode), Level));
}

void Data::SendFailEvent(int mode, int Level, std::string_view resson) {
    engine::Log::Info("Mode ", mode, " Level ", Level);
    Send("LevelFail", engine::AnalyticsParams().Add(
                          "Mode " + std::to_string(mode),
                          engine::AnalyticsParams().Add("Level " + std::to_string(Level), std::string(resson))));
}

void Data::SendExcaptionName(std::string_view PlaceName, std::string_view Name) {
    Send("Excaption", engine::AnalyticsParams().Add(std::string(PlaceName), std::string(Name)));
}

}  // namespace game

ENGINE_REGISTER(game::Data)
