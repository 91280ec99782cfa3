// Links reach the browser only as http or https addresses; the opener is the test's own, so no
// browser ever starts.
#include "platform/engine/Browser.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

class BrowserTest : public ::testing::Test {
protected:
    // The recording opener reports success, so a true from Open means the address got through to
    // it. It captures this, so it must not stay installed after the fixture is gone.
    BrowserTest() {
        previous = Browser::SetOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    ~BrowserTest() override { Browser::SetOpener(previous); }
    Browser::Opener previous;
    std::vector<std::string> opened;
};

struct AddressCase {
    const char* name;
    const char* url;
    bool opens;
};
class BrowserAddressTest : public BrowserTest, public testing::WithParamInterface<AddressCase> {};

TEST_P(BrowserAddressTest, OpensOnlyWebAddresses) {
    LogCapture log;
    const AddressCase& c = GetParam();
    EXPECT_EQ(Browser::Open(c.url, "test"), c.opens);
    if (c.opens) {
        EXPECT_EQ(opened, std::vector<std::string>{c.url});
    } else {
        EXPECT_TRUE(opened.empty());
        EXPECT_TRUE(log.Contains("test link refused")) << "refused with a line in the log";
    }
}

INSTANTIATE_TEST_SUITE_P(Addresses, BrowserAddressTest, testing::Values(
    AddressCase{"Https", "https://example.org/washtown", true},
    AddressCase{"HttpUpperCase", "HTTP://example.org/", true},
    AddressCase{"Empty", "", false},
    AddressCase{"File", "file:///etc/passwd", false},
    AddressCase{"Javascript", "javascript:alert(1)", false},
    AddressCase{"BarePath", "/usr/bin/xterm", false},
    AddressCase{"NoHost", "https:///etc/passwd", false},
    AddressCase{"SchemeOnly", "https://", false},
    AddressCase{"BlankInside", "https://example.org/ --new-window", false},
    AddressCase{"NewLine", "https://example.org/\nfile:///etc", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrowserTest, AFailingSystemOpenerIsReported) {
    // Takes the place of the recording opener for this test only. The destructor still restores
    // the right one, since previous was taken before this call.
    Browser::SetOpener([](const std::string&) { return false; });
    EXPECT_FALSE(Browser::Open("https://example.org", "test"));
}

}  // namespace
}  // namespace engine
