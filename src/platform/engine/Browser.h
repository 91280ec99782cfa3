#pragma once
// Opening a web page in the desktop's browser. Only http and https addresses are handed on; any
// other scheme (file:, javascript:, a bare path, an empty setting) is logged and refused, so a
// link held in content can never start a program or open a local file. Tests put their own opener
// in place of the system's, so no test ever starts a browser.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Browser {
public:
    // What actually opens an address; the default asks SDL (SDL_OpenURL). Returns false when the
    // system could not open it.
    using Opener = std::function<bool(const std::string& url)>;

    // Opens URL when it is http or https; false (with one line in the log) otherwise or when the
    // system failed. WHAT names the link in the log ("website").
    static bool Open(std::string_view url, std::string_view what);
    // Whether URL is an address Open hands on: "http://" or "https://" (any case) and a host.
    static bool IsWebAddress(std::string_view url);

    // Replaces the opener (null: back to the system's); returns the one it replaced.
    static Opener SetOpener(Opener opener);
};

}  // namespace engine
