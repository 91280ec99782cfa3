// libFuzzer entry for the content loader: each input is one content file, read both as a scene and
// as a template inside a small content folder, through the same parsing, checking and building as
// the game's content. A load must either succeed with no problem or refuse with at least one; a
// scene that loads is also built into a live world and run for a frame.
#include "platform/content/fixtures/fuzz/FuzzContent.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void Check(std::string_view text, bool asScene) {
    std::vector<std::string> errors;
    const auto content = engine::content::fuzz::LoadOne(text, asScene, errors);
    if (!content == errors.empty()) std::abort();  // refused without a reason, or loaded with problems
    if (!content) return;
    engine::World world;
    content->Install(world);
    world.LoadScene("Fuzz");
    world.RunFrame(1.0 / 60.0);
    for (const std::string& path : content->TemplatePaths()) {
        if (engine::GameObject* original = content->FindTemplate(path)) world.Instantiate(*original);
    }
    world.RunFrame(1.0 / 60.0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderr(false);
    engine::test::ContentTestHolder::clicksOnStart = true;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Check(text, true);
    Check(text, false);
    return 0;
}
