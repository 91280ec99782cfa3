// Checks the colours of a screenshot against a list of expectations, one a line:
//   NAME X Y between R G B R G B   every channel lies between the two colours' (give or take 0.05)
//   NAME X Y hue R G B             the same hue (each channel's share within 0.07): shading may
//                                  darken, lighten or tint a colour a little, not change it
// X and Y are fractions of the picture's width and height from its top-left corner; colours are
// 0..1. Each check reads the mean of the 5x5 pixels round its point. Lines starting with '#' and
// blank lines are skipped. Exit 0 when every check holds, 1 when one fails, 2 for bad input.
#include <stb_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using Rgb = std::array<double, 3>;

Rgb Mean(const unsigned char* pixels, int width, int height, int cx, int cy) {
    Rgb sum{0, 0, 0};
    int count = 0;
    for (int y = std::max(cy - 2, 0); y <= std::min(cy + 2, height - 1); ++y) {
        for (int x = std::max(cx - 2, 0); x <= std::min(cx + 2, width - 1); ++x) {
            for (int c = 0; c < 3; ++c) sum[c] += pixels[(std::size_t(y) * width + x) * 3 + c] / 255.0;
            ++count;
        }
    }
    for (double& v : sum) v /= count;
    return sum;
}

// Each channel's share of the sum: what is left of a colour once its brightness is taken out.
Rgb Hue(const Rgb& c) {
    const double total = c[0] + c[1] + c[2];
    if (total <= 0) return {0, 0, 0};
    return {c[0] / total, c[1] / total, c[2] / total};
}

std::string Text(const Rgb& c) {
    char out[64];
    std::snprintf(out, sizeof out, "(%.3f %.3f %.3f)", c[0], c[1], c[2]);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: render_pixel_check PICTURE.png EXPECTATIONS\n");
        return 2;
    }
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(argv[1], &width, &height, &channels, 3);
    if (!pixels) {
        std::fprintf(stderr, "%s: cannot read: %s\n", argv[1], stbi_failure_reason());
        return 2;
    }
    std::ifstream file(argv[2]);
    if (!file) {
        std::fprintf(stderr, "%s: cannot read\n", argv[2]);
        return 2;
    }
    int failures = 0, checks = 0, lineNumber = 0;
    std::string line;
    while (std::getline(file, line)) {
        ++lineNumber;
        std::istringstream in(line);
        std::string name, how;
        double fx = 0, fy = 0;
        if (!(in >> name) || name[0] == '#') continue;
        Rgb a{}, b{};
        bool ok = bool(in >> fx >> fy >> how >> a[0] >> a[1] >> a[2]);
        if (ok && how == "between") ok = bool(in >> b[0] >> b[1] >> b[2]);
        if (!ok || (how != "between" && how != "hue") || fx < 0 || fx > 1 || fy < 0 || fy > 1) {
            std::fprintf(stderr, "%s:%d: expected NAME X Y between|hue COLOUR [COLOUR]\n", argv[2], lineNumber);
            return 2;
        }
        const int x = std::min(int(fx * width), width - 1), y = std::min(int(fy * height), height - 1);
        const Rgb seen = Mean(pixels, width, height, x, y);
        bool held = true;
        if (how == "between") {
            for (int c = 0; c < 3; ++c) held = held && seen[c] >= std::min(a[c], b[c]) - 0.05 && seen[c] <= std::max(a[c], b[c]) + 0.05;
        } else {
            const Rgb want = Hue(a), got = Hue(seen);
            for (int c = 0; c < 3; ++c) held = held && std::abs(want[c] - got[c]) <= 0.07;
            held = held && seen[0] + seen[1] + seen[2] > 0.15;  // black has every hue
        }
        ++checks;
        if (!held) {
            ++failures;
            std::printf("FAIL %s at pixel (%d, %d): saw %s, expected %s %s%s\n", name.c_str(), x, y, Text(seen).c_str(),
                        how.c_str(), Text(a).c_str(), how == "between" ? (" and " + Text(b)).c_str() : "");
        }
    }
    stbi_image_free(pixels);
    if (checks == 0) {
        std::fprintf(stderr, "%s: no checks\n", argv[2]);
        return 2;
    }
    std::printf("%s: %d of %d checks held\n", argv[1], checks - failures, checks);
    return failures ? 1 : 0;
}
