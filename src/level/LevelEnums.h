#pragma once
// The enumerations level content is authored in. Their values are fixed: content files may write
// a member by its value, so renumbering one changes what existing levels mean.
#include "platform/core/Enum.h"

namespace game {

ENGINE_ENUM(TaskType, Park = 0, Wash = 1, Repair = 2, Fuel = 3, WaterSupply = 4, Polish = 5, Brush = 6,
            InstantiateQuad = 7, InstantiateVan = 8, InstantiateTruck = 9, Paint = 10)

// Also the kind recorded on every drivable vehicle of the task levels.
ENGINE_ENUM(VehicleType, Quad = 0, Van = 1, Truck = 2, Car = 3, OtherVehicle = 4)

ENGINE_ENUM(PaintType, DirtRemove = 0, SpraySoap = 1, SoapRemove = 2, PaintRemove = 3, SprayPaint = 4,
            PolishPaint = 5, spraySoapOnPaint = 6)

ENGINE_ENUM(ControlType, Vehicle = 0, Charatcer = 1, NPC = 2)

ENGINE_ENUM(PaintColor, Red = 0, Green = 1, Blue = 2)

ENGINE_ENUM(ObjectiveTypes, Secure = 0, Kill = 1, Rescue = 2)

}  // namespace game
