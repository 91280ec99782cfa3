#pragma once
// A promotion catalogue as the promoters hold it: its version and its apps in catalogue order.
#include <string>
#include <vector>

namespace game {

struct AppItem {
    std::string AppTitle;
    std::string IconUrl;
    std::string Id;
};

struct CrossPromoDescriptor {
    int Version = 0;
    int AppsCount = 0;
    std::vector<AppItem> Items;
};
using MoreAppsDescriptor = CrossPromoDescriptor;

}  // namespace game
