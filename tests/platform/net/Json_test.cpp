// The JSON reader for what servers send: values are asked what they are before they are taken,
// a missing member is null, and text that is not JSON or nests too deep is refused with a reason.
#include "platform/net/Json.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(JsonTest, ReadsATreeOfValues) {
    const auto json = ParseJson(R"({"Version": 3, "List": [{"Id": "a"}, 2.5, true, null], "Big": 18446744073709551615})");
    ASSERT_TRUE(json);
    EXPECT_TRUE((*json)["Version"].IsInteger());
    EXPECT_EQ((*json)["Version"].AsInteger(), 3);
    ASSERT_TRUE((*json)["List"].IsArray());
    const auto& list = (*json)["List"].AsArray();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0]["Id"].AsString(), "a");
    EXPECT_FALSE(list[1].IsInteger());
    EXPECT_TRUE(list[3].IsNull());
    EXPECT_FALSE((*json)["Big"].IsInteger());  // beyond 64 signed bits
    EXPECT_TRUE((*json)["Missing"].IsNull());
    EXPECT_TRUE(list[1]["Id"].IsNull());  // not an object
}

TEST(JsonTest, RefusesWhatIsNotJsonOrTooDeep) {
    struct Case { const char* name; std::string text; const char* reason; };
    for (const Case& c : {Case{"empty", "", "not JSON"},
                          Case{"cut", R"({"Version": 3, "List": [)", "not JSON"},
                          Case{"trailing", "{} {}", "not JSON"},
                          Case{"deep", std::string(65, '[') + std::string(65, ']'), "nested deeper than 64"}}) {
        std::string why;
        EXPECT_FALSE(ParseJson(c.text, &why)) << c.name;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
    }
    EXPECT_TRUE(ParseJson(std::string(64, '[') + std::string(64, ']')));
    EXPECT_TRUE(ParseJson(R"({"s": "[[[[ not brackets ]]]] \" [["})"));
}

}  // namespace
}  // namespace engine
