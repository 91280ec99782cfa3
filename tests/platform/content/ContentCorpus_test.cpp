// Every file of the broken corpus (hand-written hard cases and inputs the fuzzer found) must be
// refused with at least one problem, each on one line, read as a scene and as a template alike.
#include "platform/content/fixtures/fuzz/FuzzContent.h"
#include "support/QuietStderr.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine::content {
namespace {

const std::filesystem::path kBroken = std::filesystem::path(__FILE__).parent_path() / "fixtures/broken";

std::vector<std::filesystem::path> BrokenFiles() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(kBroken)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(ContentCorpusTest, EveryBrokenFileIsRefusedWithItsProblemsOneALine) {
    const auto files = BrokenFiles();
    ASSERT_FALSE(files.empty()) << kBroken;
    test::QuietStderr quiet;
    for (const auto& path : files) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        for (const bool asScene : {true, false}) {
            std::vector<std::string> errors;
            const auto content = fuzz::LoadOne(text.str(), asScene, errors);
            EXPECT_EQ(content, nullptr) << path.filename() << (asScene ? " as a scene" : " as a template");
            EXPECT_FALSE(errors.empty()) << path.filename() << (asScene ? " as a scene" : " as a template");
            for (const std::string& line : errors) {
                EXPECT_THAT(line, ::testing::StartsWith("content/")) << path.filename();
                EXPECT_EQ(line.find('\n'), std::string::npos) << path.filename() << ": " << line;
            }
        }
    }
}

// The surroundings the corpus is read in must load by themselves, or every file above would be
// refused for the wrong reason.
TEST(ContentCorpusTest, TheSurroundingsLoadAndAGoodFileInThemToo) {
    std::vector<std::string> errors;
    const auto refused = fuzz::LoadOne(R"({ "objects": [ { "template": "fuzz/quad", "id": "q" },
        { "components": [ { "type": "ContentTestHolder", "part": "#q/ContentTestHolder" } ] } ] })", true, errors);
    EXPECT_EQ(refused, nullptr);
    EXPECT_THAT(errors, ::testing::ElementsAre("content/scenes/Fuzz.json: /objects/1/components/0/part: \"#q/ContentTestHolder\" "
                                               "is a ContentTestHolder component; this field takes a ContentTestPart component"));
    errors.clear();
    EXPECT_NE(fuzz::LoadOne(R"({ "objects": [ { "template": "fuzz/quad" } ] })", true, errors), nullptr);
    EXPECT_NE(fuzz::LoadOne(R"({ "children": [ { "template": "fuzz/quad" } ] })", false, errors), nullptr);
    EXPECT_THAT(errors, ::testing::IsEmpty());
}

}  // namespace
}  // namespace engine::content
