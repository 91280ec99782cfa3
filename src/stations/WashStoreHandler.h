#pragma once
// The town's drive-in car wash, on the station's root: the wash programme with its progress bar.
#include "stations/WashStation.h"

namespace game {

class WashStoreHandler final : public WashStation {
public:
    static void Describe(engine::Schema<WashStoreHandler>& s);

protected:
    bool ShowsProgressBar() const override { return true; }
    void NoteStart(const char*) const override {}
};

}  // namespace game
