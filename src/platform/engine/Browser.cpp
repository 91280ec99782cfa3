/*
 * Checks the form of a link, then hands it to the opener in force: one put in place through
 * SetOpener, or SDL when that slot is empty. The slot is process-wide and read at each Open, so a
 * replacement counts from the next link on.
 */
#include "platform/engine/Browser.h"

#include "platform/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <utility>

namespace engine {
namespace {

bool SystemOpen(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Log::Warning("[app] the browser could not open ", url, ": ", SDL_GetError());
    return false;
}

Browser::Opener& CurrentOpener() {
    static Browser::Opener opener;
    return opener;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
        // tolower is undefined for negative values, which a plain char above 0x7f can be.
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

}  // namespace

bool Browser::IsWebAddress(std::string_view url) {
    std::string_view rest;
    if (StartsWithNoCase(url, "https://")) {
        rest = url.substr(8);
    } else if (StartsWithNoCase(url, "http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    // A host must follow, and nothing in the address may be a blank or a control character that a
    // shell or the desktop's opener could read as the end of the argument.
    if (rest.empty() || rest.front() == '/') return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

bool Browser::Open(std::string_view url, std::string_view what) {
    if (!IsWebAddress(url)) {
        Log::Warning("[app] ", what, " link refused: \"", url, "\" is not an http or https address");
        return false;
    }
    // SDL needs a terminated string, which a string_view does not promise.
    const std::string address(url);
    Log::Info("[app] opening the ", what, " link ", address);
    const Opener& opener = CurrentOpener();
    return opener ? opener(address) : SystemOpen(address);
}

Browser::Opener Browser::SetOpener(Opener opener) { return std::exchange(CurrentOpener(), std::move(opener)); }

}  // namespace engine
