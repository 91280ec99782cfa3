#include "level/CarController.h"

namespace game {

void CarController::Describe(engine::Schema<CarController>& s) {
    s.Field("dirtColor", &CarController::dirtColor)
        .Field("soapColor", &CarController::soapColor)
        .Field("isDirt", &CarController::isDirt)
        .Field("isSoap", &CarController::isSoap)
        .Field("TicketTrigger", &CarController::TicketTrigger)
        .Field("truckTrailer", &CarController::truckTrailer)
        .Field("truckAnimator", &CarController::truckAnimator)
        .Field("trailerStartPos", &CarController::trailerStartPos)
        .Field("trailerStartRot", &CarController::trailerStartRot)
        .Field("vehicleType", &CarController::vehicleType)
        .Field("FillparkImage", &CarController::FillparkImage)
        .Field("washingHandler", &CarController::washingHandler)
        .Field("driver", &CarController::driver)
        .Field("bodyMat", &CarController::bodyMat)
        .Field("parkingPoint", &CarController::parkingPoint)
        .Field("coinEffect", &CarController::coinEffect)
        .Field("fillSpeed", &CarController::fillSpeed)
        .Field("IsOnce", &CarController::IsOnce)
        .Field("makehit", &CarController::makehit);
}

}  // namespace game

ENGINE_REGISTER(game::CarController)
