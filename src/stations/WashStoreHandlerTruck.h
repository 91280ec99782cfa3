#pragma once
// The town's truck wash, on the station's root: the same programme as the car wash, without the
// progress bar, and with its starts noted in the log.
#include "stations/WashStation.h"

namespace game {

class WashStoreHandlerTruck final : public WashStation {
public:
    static void Describe(engine::Schema<WashStoreHandlerTruck>& s);

protected:
    bool ShowsProgressBar() const override { return false; }
    void NoteStart(const char* line) const override;
};

}  // namespace game
