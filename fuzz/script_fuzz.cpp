// The scenario-script runner on any text, against a small world of two scenes built from the
// content test types: a script must end with 0, 1 or 2 and never crash. Inputs that would only
// play for long (a wait of minutes at a tiny frame time) are passed over, so that the time goes to
// the reader and the lines that act.
#include "platform/content/Script.h"
#include "platform/content/fixtures/fuzz/FuzzContent.h"
#include "platform/engine/Engine.h"

#include <charconv>
#include <cstdlib>
#include <sstream>

namespace {

constexpr double kMostFrames = 4000;

// Splits on blanks; good enough to find the numbers of wait, waitfor and dt lines.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

double NumberOr(std::string_view word, double fallback) {
    if (!word.empty() && word.front() == '+') word.remove_prefix(1);
    double value = fallback;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    return ec == std::errc() && end == word.data() + word.size() ? value : fallback;
}

// An upper bound of the frames TEXT can run (each wait or limit at the shortest frame time seen).
bool Short(std::string_view text) {
    double seconds = 0;
    double dt = 1.0 / 60.0;
    std::size_t lines = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        const auto words = Words(line);
        ++lines;
        if (words.empty()) continue;
        if (words[0] == "dt" && words.size() == 2 && NumberOr(words[1], 0) > 0) dt = std::min(dt, NumberOr(words[1], dt));
        if (words[0] == "wait" && words.size() == 2) seconds += std::max(0.0, NumberOr(words[1], 0));
        if (words[0] == "waitfor") {
            const bool within = words.size() >= 3 && words[words.size() - 2] == "within";
            seconds += within ? std::max(0.0, NumberOr(words.back(), 30)) : 30;
        }
    }
    // Every line that acts can run a frame too (a scene line, the first action).
    return dt > 0 && seconds / dt + double(lines) <= kMostFrames;
}

// Kept for the whole process and never destroyed: at exit the engine's object table may be gone.
engine::content::Content* gContent = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderr(false);
    engine::content::ContentFiles files = engine::content::fuzz::Surroundings();
    files.texts["project.json"] = R"({
        "tags": ["Untagged", "Player", "Vehicle"],
        "layers": ["Default", "", "", "", "Water", "UI", "", "", "Vehicle"],
        "ignoreCollisions": [["Vehicle", 4]],
        "buildList": ["Fuzz", "Other"]
    })";
    files.texts["scenes/Fuzz.json"] = R"({ "objects": [
        { "template": "fuzz/quad", "id": "Car" },
        { "id": "Canvas", "layer": "UI", "components": [ { "type": "Canvas" }, { "type": "SceneLoader" } ], "children": [
            { "id": "Go", "components": [
                { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [100, 100], "sizeDelta": [200, 100] },
                { "type": "Image" },
                { "type": "Button", "onClick": [ { "target": "#Canvas", "call": "SceneLoader.LoadScene", "arg": "Other" } ] } ] },
            { "id": "Label", "components": [ { "type": "Text", "text": "Wash" } ] } ] } ] })";
    files.texts["scenes/Other.json"] = R"({ "objects": [ { "id": "Empty" } ] })";
    std::vector<std::string> errors;
    gContent = engine::content::Content::LoadFiles(files, errors).release();
    if (!gContent) {
        for (const std::string& error : errors) std::fprintf(stderr, "%s\n", error.c_str());
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!Short(text)) return 0;
    engine::Engine engine;
    gContent->Install(engine.GetWorld());
    std::ostringstream out;
    const int status = engine::script::Run(text, "fuzz.script", engine.GetWorld(), out);
    if (status < 0 || status > 2) std::abort();
    // For looking after the corpus: what each script did.
    if (std::getenv("FUZZ_VERBOSE")) std::fprintf(stderr, "status %d\n%s", status, out.str().c_str());
    engine::InputQueue::Scripted().Clear();
    return 0;
}
