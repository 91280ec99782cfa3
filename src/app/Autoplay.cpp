/*
 * Plays game levels with a bot and reports how each went, either inside this process or spread
 * over several. A list of level words becomes sorted numbers; for each, the level's preferences
 * are stored before the gameplay scene loads, and then bot steps and world frames alternate until
 * the bot completes or fails, the time runs out or the window closes. For parallel runs one child
 * process is started per level, and its outcome comes back as a flat JSON file, so the writer and
 * the small reader here must keep to the same keys and spacing. The results end up as printed
 * lines, a table or one JSON report.
 */
#include "app/Autoplay.h"

#include "autopilot/Bot.h"
#include "level/DamageManager.h"
#include "level/LevelManger.h"
#include "progress/PrefsManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/render/Window.h"
#include "platform/vehicle/Vehicle.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// POSIX leaves it to the program to declare this; posix_spawn takes it below so that the children
// get this process's environment.
extern char** environ;

namespace app {
namespace {

// The messages in ParseLevelList spell out 46 as text, so they have to change together with this
// number.
constexpr int kLevels = 46;
constexpr double kAfterCompleteSeconds = 1;  // the complete panel stores the progress and the reward

// Takes the text only if all of it is one int: "12a" stops before the end, "" has no digits and a
// number too large for int sets ec, and each of these gives nullopt. A leading minus is read, a
// leading plus or blank is not.
std::optional<int> Whole(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Makes text fit between the quotes of a JSON string. Field relies on the escaped quotes to find
// where a value ends.
std::string Escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            default:
                // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be
                // negative there and count as a control character, while as unsigned it is 195 and
                // passes through unchanged.
                if (static_cast<unsigned char>(c) < 0x20) {
                    char code[8];
                    std::snprintf(code, sizeof code, "\\u%04x", c);
                    out += code;
                } else {
                    out += c;
                }
        }
    }
    return out;
}

// The value of "KEY": in a flat JSON object written by ToJson (strings, numbers and bools).
std::optional<std::string> Field(const std::string& text, const std::string& key) {
    // The marker includes both quotes, the colon and one space, exactly as ToJson writes them. A
    // text value that holds the same words cannot be mistaken for a key, since its inner quotes
    // are written with a backslash and break the match.
    const std::string marker = "\"" + key + "\": ";
    const std::size_t at = text.find(marker);
    if (at == std::string::npos) return std::nullopt;
    std::size_t i = at + marker.size();
    if (i < text.size() && text[i] == '"') {
        std::string value;
        for (++i; i < text.size() && text[i] != '"'; ++i) {
            // The character after a backslash is taken with it, so an escaped quote does not end
            // the value. Only n and t stand for another character here; a quote or a backslash
            // stands for itself.
            if (text[i] == '\\' && i + 1 < text.size()) {
                ++i;
                value += text[i] == 'n' ? '\n' : text[i] == 't' ? '\t' : text[i];
            } else {
                value += text[i];
            }
        }
        return value;
    }
    // A number or bool has no closing mark of its own and runs to the next comma, brace or line
    // end, or to the end of the text if there is none.
    const std::size_t end = text.find_first_of(",}\n", i);
    return text.substr(i, end == std::string::npos ? std::string::npos : end - i);
}

// What the run has cost the player so far: hits on the vehicle driven, pedestrians struck.
class Damage {
public:
    // Compares the level's state with that of the previous call and adds up the differences, so it
    // has to be called after every frame. Without a level instance it leaves the counts and the
    // remembered values alone.
    void Look() {
        const game::LevelManger* level = game::LevelManger::instance;
        if (!level) return;
        // The first look finds -1 and only sets the starting number. Later a fall from 12 to 10
        // adds 2, while a rise adds nothing and becomes the new number to compare with.
        if (lastHumans_ >= 0 && level->TotalHuman < lastHumans_) pedestrians += lastHumans_ - level->TotalHuman;
        lastHumans_ = level->TotalHuman;
        const engine::GameObject* vehicle = nullptr;
        // Objective levels name their vehicle directly; in the others it is the selected entry of
        // selectPlayer, whose index is checked first because it may lie outside the list.
        if (level->levelObjective) {
            vehicle = level->vehicleTransform ? &level->vehicleTransform->GetGameObject() : nullptr;
        } else if (level->CurrentPlayer >= 0 && level->CurrentPlayer < static_cast<int>(level->selectPlayer.size())) {
            vehicle = level->selectPlayer[static_cast<std::size_t>(level->CurrentPlayer)].Get();
        }
        const game::DamageManager* damage = vehicle ? vehicle->GetComponent<game::DamageManager>() : nullptr;
        if (!damage) return;
        // Health is compared only while the same component is looked at. After a change of vehicle
        // the first look just records the new one's hp, so the difference between two vehicles
        // does not pass for a hit.
        if (damage == lastDamage_ && damage->hp < lastHp_) {
            // Rounds the loss up to whole hits: if kHitPoints were 10, a loss of 25 would give (25
            // + 9) / 10 = 3. A loss smaller than one hit still counts as one.
            hits += (lastHp_ - damage->hp + game::DamageManager::kHitPoints - 1) / game::DamageManager::kHitPoints;
        }
        // Stored even when nothing was lost, so that after a rise in hp the next loss is measured
        // from the higher value.
        lastDamage_ = damage;
        lastHp_ = damage->hp;
    }
    int hits = 0;
    int pedestrians = 0;

private:
    const game::DamageManager* lastDamage_ = nullptr;
    int lastHp_ = 0;
    int lastHumans_ = -1;
};

// A line a second of where the bot is and where it is going, on stderr (WASHTOWN_AUTOPLAY_TRACE set).
void Trace(autopilot::Bot& bot, double played) {
    // Picks the body to describe in order: the person on foot while active, then the objective's
    // vehicle, then the selected one. With none of them the trace shows the origin, facing along
    // +z.
    const game::LevelManger* level = game::LevelManger::instance;
    const engine::GameObject* body = nullptr;
    if (level && level->thirdPersonPlayer && level->thirdPersonPlayer->ActiveInHierarchy()) body = level->thirdPersonPlayer.Get();
    else if (level && level->levelObjective && level->vehicleTransform) body = &level->vehicleTransform->GetGameObject();
    else if (level && level->CurrentPlayer >= 0 && level->CurrentPlayer < static_cast<int>(level->selectPlayer.size())) body = level->selectPlayer[static_cast<std::size_t>(level->CurrentPlayer)].Get();
    const engine::Vec3 at = body ? body->GetTransform().Position() : engine::Vec3(0, 0, 0);
    const engine::Vec3 facing = body ? body->GetTransform().Forward() : engine::Vec3(0, 0, 1);
    const auto* vehicle = body ? body->GetComponent<engine::VehicleController>() : nullptr;
    // With x first and z second, atan2 gives 0 degrees along +z and 90 along +x.
    std::fprintf(stderr, "trace facing %.0f deg, %.1f km/h; ", static_cast<double>(glm::degrees(std::atan2(facing.x, facing.z))),
                 vehicle ? static_cast<double>(vehicle->SpeedKmh()) : 0.0);
    const auto& route = bot.GetPilot().Route();
    std::fprintf(stderr, "trace %6.1f s %-18s step %d at (%.1f, %.1f)%s keys %s%s%s%s%s route %zu pts, last (%.0f, %.0f)%s %s\n", played,
                 bot.Kind().c_str(), bot.StepIndex(), static_cast<double>(at.x), static_cast<double>(at.z),
                 body && body->ActiveInHierarchy() ? "" : " (inactive)", bot.Input().Held("W") ? "W" : "",
                 bot.Input().Held("A") ? "A" : "", bot.Input().Held("S") ? "S" : "", bot.Input().Held("D") ? "D" : "",
                 bot.Input().Held("F") ? "F" : "", route.size(), route.empty() ? 0.0 : static_cast<double>(route.back().x),
                 route.empty() ? 0.0 : static_cast<double>(route.back().z), bot.GetPilot().Passing() ? " passing" : "",
                 bot.GetPilot().Trouble().c_str());
    // The variable must be set here, as a std::string cannot be made from a null pointer;
    // PlayLevel calls Trace only after checking that. The value 2 adds every point of the route.
    if (std::string(std::getenv("WASHTOWN_AUTOPLAY_TRACE")) == "2") {
        for (const engine::Vec3& point : route) std::fprintf(stderr, " (%.1f, %.1f)", static_cast<double>(point.x), static_cast<double>(point.z));
        std::fprintf(stderr, "\n");
    }
}

LevelResult NotPlayed(int level, std::string why) {
    LevelResult result;
    result.level = level;
    result.failure = std::move(why);
    return result;
}

}  // namespace

// Writes the three preferences that choose a level. Level 26 alone is free mode, though its level
// mode is 0 like that of 1 to 25; 27 to 36 get mode 1 and 37 to 46 mode 2. A number outside 1 to
// 46 returns false before anything is stored.
bool StoreLevel(int level) {
    if (level < 1 || level > kLevels) return false;
    game::PrefsManager::SetCurrentLevel(level);
    game::PrefsManager::SetGameMode(level == 26 ? game::PrefsManager::kFreeMode : game::PrefsManager::kChallengeMode);
    game::PrefsManager::SetLevelMode(level <= 26 ? 0 : level <= 36 ? 1 : 2);
    return true;
}

// Each word may hold several items parted by commas. The words "3-5,4" and "1" give 1, 3, 4, 5.
// The first bad item sets the error and returns an empty list, dropping the levels gathered before
// it.
std::vector<int> ParseLevelList(const std::vector<std::string>& words, std::string& error) {
    std::vector<int> levels;
    if (words.empty()) {
        error = "autoplay needs the levels to play: numbers 1 to 46, ranges such as 3-7, or all";
        return {};
    }
    for (const std::string& word : words) {
        std::string_view rest = word;
        while (true) {
            const std::size_t comma = rest.find(',');
            const std::string_view item = rest.substr(0, comma);
            if (item == "all") {
                for (int level = 1; level <= kLevels; ++level) levels.push_back(level);
            } else {
                // The search starts at the second character so that a leading minus stays with its
                // number: "-3" is read as minus three and refused as no level, not as a range with
                // its start missing.
                const std::size_t dash = item.find('-', 1);
                const auto first = Whole(item.substr(0, dash));
                const auto last = dash == std::string_view::npos ? first : Whole(item.substr(dash + 1));
                // An empty item, as in "1,,2", or a range without an end, as in "3-", fails in
                // Whole and is refused here, and so is a range that runs backwards.
                if (!first || !last || *first > *last) {
                    error = "not a level or a range of levels: " + std::string(item);
                    return {};
                }
                if (*first < 1 || *last > kLevels) {
                    // Names the end that is out of range, the lower one first: "0-50" reports
                    // level 0, "40-50" reports level 50.
                    error = "no level " + std::to_string(*first < 1 ? *first : *last) + ": levels are 1 to 46";
                    return {};
                }
                for (int level = *first; level <= *last; ++level) levels.push_back(level);
            }
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
    }
    // unique removes only equal neighbours, so the sort has to come first. Levels are therefore
    // played in rising order, once each, whatever order they were asked in.
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    return levels;
}

// Plays one level from loading its scene to the result. Everything the scene reads at its start,
// the seed and the preferences, is set before LoadScene, and the coins are noted beforehand so
// that only the run's own change is reported.
LevelResult PlayLevel(const AutoplayLevel& spec, engine::Engine& engine) {
    using Clock = std::chrono::steady_clock;
    LevelResult result;
    result.level = spec.level;
    engine::World& world = engine.GetWorld();
    world.Chance().Seed(static_cast<std::uint32_t>(spec.seed));
    StoreLevel(spec.level);
    game::PrefsManager::SetSelectedPlayerValue(spec.vehicle);
    // The manual car wash's garage shows only the paintable bodies and stores the one chosen under
    // its own key too, by its place in that list; the list is the garage's first vehicles in
    // order, so the place is the vehicle's number. The paint tasks take their body from that key.
    if (game::PrefsManager::GetLevelMode() == 2) game::PrefsManager::SetDirtSelectedPlayerValue(spec.vehicle);
    const int coinsBefore = game::PrefsManager::GetCoinsValue();
    autopilot::Bot bot(world, engine.Queue(), spec.seed);
    Damage damage;
    engine::Window* window = engine.GetWindow();
    const auto begun = Clock::now();
    world.LoadScene("GameplayFinal");
    const double start = world.Time().UnscaledSeconds();
    // Below zero means not complete yet; afterwards it holds the game time at which the bot first
    // reported completion.
    double completeAt = -1;
    const bool trace = std::getenv("WASHTOWN_AUTOPLAY_TRACE") != nullptr;
    double botSeconds = 0;
    while (true) {
        if (window && !window->PumpEvents(engine.Queue())) {
            bot.Fail("the window was closed");
            break;
        }
        // Serves twice: as the start of the bot's own thinking time and as the start of the frame
        // for the pacing further down.
        const auto thinking = Clock::now();
        const autopilot::BotState state = bot.Step();
        botSeconds += std::chrono::duration<double>(Clock::now() - thinking).count();
        const double played = world.Time().UnscaledSeconds() - start;
        if (state == autopilot::BotState::Failed) break;
        // The world goes on running for kAfterCompleteSeconds after the first completion, because
        // the reward is stored in that time and the coins are read after the loop. A failure in
        // that stretch ends the loop but leaves the level finished.
        if (state == autopilot::BotState::Complete) {
            if (completeAt < 0) {
                completeAt = played;
                result.finished = true;
            }
            if (played - completeAt >= kAfterCompleteSeconds) break;
        }
        // The limit applies only until completion, so a level completed just before it still gets
        // its closing second.
        if (completeAt < 0 && played >= spec.limitSeconds) {
            char limit[96];
            std::snprintf(limit, sizeof limit, "the game-time limit of %.0f s", spec.limitSeconds);
            bot.Fail(limit, bot.Place());
            break;
        }
        world.RunFrame(spec.dt);
        ++result.frames;
        // Counted in frames, so it comes once a second of game time only at a dt of 1/60.
        if (trace && result.frames % 60 == 0) Trace(bot, played);
        damage.Look();
        if (window) {
            window->Present();
            // A person watches at the game's own pace.
            std::this_thread::sleep_until(thinking + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(spec.dt)));
        }
        // A quit that the game asks for is dropped and play goes on; only the bot's state, the
        // time limit or a closed window ends the loop.
        if (engine::Application::QuitRequested()) engine::Application::ClearQuit();
    }
    result.realSeconds = std::chrono::duration<double>(Clock::now() - begun).count();
    // A finished level is timed up to its completion: complete at 80 s and left at 81 s, it
    // reports 80. The real time beside it covers the loading and that last second as well.
    result.gameSeconds = completeAt >= 0 ? completeAt : world.Time().UnscaledSeconds() - start;
    result.coins = game::PrefsManager::GetCoinsValue() - coinsBefore;
    result.hits = damage.hits;
    result.pedestrians = damage.pedestrians;
    result.moreTime = bot.MoreTimeTaken();
    result.botMs = botSeconds * 1000.0;
    if (!result.finished) {
        result.failure = bot.Failure().empty() ? "stopped" : bot.Failure();
        result.place = bot.Place();
        result.on = bot.Kind().empty() ? "the start" : bot.Kind() + " step " + std::to_string(bot.StepIndex());
        // Taken before the keys are let go and after the last frame, so it shows where the run
        // stopped. The path is kept only if the picture was saved.
        if (window && !spec.screenshotFolder.empty()) {
            const std::filesystem::path shot = std::filesystem::path(spec.screenshotFolder) / ("autoplay-level" + std::to_string(spec.level) + ".png");
            std::string error;
            if (window->SaveScreenshot(shot, error)) result.screenshot = shot.string();
        }
    }
    bot.Input().LetGo();
    return result;
}

// Keeps to one flat object with a single space after each colon, which is what Field looks for.
// The stream's default precision writes numbers with six significant digits, so 1234.567 comes
// back as 1234.57.
std::string ToJson(const LevelResult& r) {
    std::ostringstream out;
    out << "{\"level\": " << r.level << ", \"finished\": " << (r.finished ? "true" : "false")
        << ", \"gameSeconds\": " << r.gameSeconds << ", \"realSeconds\": " << r.realSeconds << ", \"factor\": " << r.Factor()
        << ", \"coins\": " << r.coins << ", \"hits\": " << r.hits << ", \"pedestrians\": " << r.pedestrians << ", \"moreTime\": " << r.moreTime
        << ", \"frames\": " << r.frames << ", \"botMsPerFrame\": " << (r.frames > 0 ? r.botMs / r.frames : 0.0)
        << ", \"failure\": \"" << Escaped(r.failure) << "\", \"on\": \"" << Escaped(r.on) << "\", \"place\": \""
        << Escaped(r.place) << "\", \"screenshot\": \"" << Escaped(r.screenshot) << "\"}";
    return out.str();
}

// Reads back what ToJson wrote. Without a level number or a finished field, as with an empty file,
// there is no result at all; any other missing field falls back to zero or empty text. The factor
// is not read, as it is worked out from the result itself.
std::optional<LevelResult> FromJson(const std::string& text) {
    LevelResult r;
    const auto number = [&](const char* key) -> std::optional<double> {
        const auto value = Field(text, key);
        if (!value) return std::nullopt;
        try {
            // stod throws both for text that is no number and for one out of range; either way the
            // field counts as missing.
            return std::stod(*value);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    };
    const auto level = number("level");
    const auto finished = Field(text, "finished");
    if (!level || !finished) return std::nullopt;
    r.level = static_cast<int>(*level);
    r.finished = *finished == "true";
    r.gameSeconds = number("gameSeconds").value_or(0);
    r.realSeconds = number("realSeconds").value_or(0);
    r.coins = static_cast<int>(number("coins").value_or(0));
    r.hits = static_cast<int>(number("hits").value_or(0));
    r.pedestrians = static_cast<int>(number("pedestrians").value_or(0));
    r.moreTime = static_cast<int>(number("moreTime").value_or(0));
    r.frames = static_cast<int>(number("frames").value_or(0));
    // The text holds the average per frame, so the total is built again from it and needs frames
    // to be read first: 2 ms over 60 frames gives 120.
    r.botMs = number("botMsPerFrame").value_or(0) * r.frames;
    r.failure = Field(text, "failure").value_or("");
    r.on = Field(text, "on").value_or("");
    r.place = Field(text, "place").value_or("");
    r.screenshot = Field(text, "screenshot").value_or("");
    return r;
}

// Puts the results in the order given, with the totals after them. Unfinished levels add their
// times too, so the sums cover everything that was played.
std::string ReportJson(const std::vector<LevelResult>& results) {
    int finished = 0;
    double game = 0;
    double real = 0;
    for (const LevelResult& r : results) {
        finished += r.finished ? 1 : 0;
        game += r.gameSeconds;
        real += r.realSeconds;
    }
    std::ostringstream out;
    out << "{\n  \"levels\": [\n";
    for (std::size_t i = 0; i < results.size(); ++i) out << "    " << ToJson(results[i]) << (i + 1 < results.size() ? ",\n" : "\n");
    out << "  ],\n  \"asked\": " << results.size() << ",\n  \"finished\": " << finished << ",\n  \"gameSeconds\": " << game
        << ",\n  \"realSeconds\": " << real << "\n}\n";
    return out.str();
}

void PrintLine(const LevelResult& r) {
    if (r.finished) {
        // The temporary string behind c_str() lives until the whole printf call ends, so the
        // pointer is good for as long as it is used.
        std::printf("autoplay: level %d finished in %.1f s of game time (%.2f s real, %.0fx), %d coins, %d hits, %d pedestrians%s\n",
                    r.level, r.gameSeconds, r.realSeconds, r.Factor(), r.coins, r.hits, r.pedestrians,
                    r.moreTime > 0 ? (", more time taken " + std::to_string(r.moreTime) + "x").c_str() : "");
    } else {
        std::printf("autoplay: level %d NOT finished after %.1f s of game time: %s (on %s%s%s)%s%s\n", r.level, r.gameSeconds,
                    r.failure.c_str(), r.on.c_str(), r.place.empty() ? "" : ", target at ", r.place.c_str(),
                    r.screenshot.empty() ? "" : "; screenshot ", r.screenshot.c_str());
    }
    // Output to a pipe or file is held back in a buffer; the flush shows each level as soon as it
    // is done.
    std::fflush(stdout);
}

// The column widths of the heading and of the rows are set separately and have to be changed
// together.
void PrintSummary(const std::vector<LevelResult>& results) {
    std::printf("\n%-6s %-9s %9s %8s %7s %6s %5s %5s %5s  %s\n", "level", "result", "game s", "real s", "factor", "coins", "hits", "peds", "more", "why not");
    int finished = 0;
    double game = 0;
    double real = 0;
    for (const LevelResult& r : results) {
        std::printf("%-6d %-9s %9.1f %8.2f %7.0f %6d %5d %5d %5d  %s%s%s\n", r.level, r.finished ? "finished" : "FAILED", r.gameSeconds,
                    r.realSeconds, r.Factor(), r.coins, r.hits, r.pedestrians, r.moreTime, r.failure.c_str(), r.on.empty() ? "" : " | on ",
                    r.on.c_str());
        finished += r.finished ? 1 : 0;
        game += r.gameSeconds;
        real += r.realSeconds;
    }
    std::printf("%d of %zu levels finished; %.0f s of game time in %.1f s of level time\n", finished, results.size(), game, real);
    std::fflush(stdout);
}

// Keeps up to jobs child processes going, one level each, and gathers their reports. The callback
// gets the level and the path for its report and returns the arguments without the program's name.
// The answer has one entry for each level asked, in the order of levels, whatever order the
// children end in.
std::vector<LevelResult> RunChildren(const std::string& program, const std::vector<int>& levels, int jobs,
                                     const std::function<std::vector<std::string>(int, const std::string&)>& command) {
    std::string folder = (std::filesystem::temp_directory_path() / "washtown-autoplay-XXXXXX").string();
    std::map<int, LevelResult> done;
    // mkdtemp replaces the X's in place, so it needs the string's own writable buffer, and folder
    // holds the real name from then on.
    if (!mkdtemp(folder.data())) {
        for (const int level : levels) done[level] = NotPlayed(level, "cannot make a folder for the results");
    } else {
        std::map<pid_t, int> running;
        std::size_t next = 0;
        const auto report = [&](int level) { return (std::filesystem::path(folder) / ("level" + std::to_string(level) + ".json")).string(); };
        while (next < levels.size() || !running.empty()) {
            // Fills the free places before waiting; a jobs value below 1 counts as 1, or nothing
            // would ever start.
            while (next < levels.size() && static_cast<int>(running.size()) < std::max(1, jobs)) {
                const int level = levels[next++];
                std::vector<std::string> words = command(level, report(level));
                words.insert(words.begin(), program);
                std::vector<char*> argv;
                // These pointers lead into the strings of words, so words must not change or go
                // away before posix_spawn has returned. The null at the end marks the end of the
                // arguments.
                for (std::string& word : words) argv.push_back(word.data());
                argv.push_back(nullptr);
                posix_spawn_file_actions_t actions;
                posix_spawn_file_actions_init(&actions);
                // A player's own lines and its log's warnings would interleave with the others'; its
                // result says what matters.
                posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
                posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
                pid_t pid = 0;
                const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
                posix_spawn_file_actions_destroy(&actions);
                // posix_spawn returns the error number itself instead of setting errno. A failed
                // start takes no place in running, so the next level is tried at once.
                if (spawned != 0) {
                    done[level] = NotPlayed(level, std::string("cannot start a player: ") + std::strerror(spawned));
                    PrintLine(done[level]);
                    continue;
                }
                running[pid] = level;
            }
            // Reached with nothing running only when the last starts failed; waitpid would have no
            // child to wait for, and the outer loop then ends by itself.
            if (running.empty()) continue;
            int status = 0;
            // Waits for whichever child ends first, so a long level does not hold up the places
            // freed by short ones.
            const pid_t pid = waitpid(-1, &status, 0);
            if (pid < 0) {
                // A signal that interrupts the wait only means waiting again. Any other error ends
                // the loop, and levels without a result are filled in as not played at the end.
                if (errno == EINTR) continue;
                break;
            }
            const auto found = running.find(pid);
            // A child that was not started here belongs to no level and is passed over.
            if (found == running.end()) continue;
            const int level = found->second;
            running.erase(found);
            std::ifstream file(report(level));
            std::stringstream text;
            text << file.rdbuf();
            std::optional<LevelResult> result = FromJson(text.str());
            // The exit status is looked at only when no result can be read. It has to be asked
            // first whether a signal ended the child, since the signal number and the exit code
            // each have a meaning in only one of the two cases.
            if (!result) {
                result = NotPlayed(level, WIFSIGNALED(status) ? "the player died of signal " + std::to_string(WTERMSIG(status))
                                                      : "the player ended with " + std::to_string(WEXITSTATUS(status)) + " and no result");
            }
            done[level] = *result;
            PrintLine(*result);
        }
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::vector<LevelResult> results;
    // Goes through the levels asked, not the map, so that none is missing from the answer even if
    // the loop ended early.
    for (const int level : levels) results.push_back(done.count(level) ? done[level] : NotPlayed(level, "not played"));
    return results;
}

}  // namespace app
