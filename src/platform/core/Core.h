#pragma once
// The engine core: scene objects with transforms and components, behaviours with their hooks, the
// frame loop, time, delayed calls, routines, events and the log. Start from World.h (the frame
// order) and Behaviour.h (the hooks and what stops what); docs/engine.md states the rules in full.
//
// Everything here runs on the main thread. Objects are reached through Ref<T>, which tests false
// once its target is destroyed; destruction waits for the end of the frame. No exception escapes a
// hook, a delayed call or a routine: the world logs it and goes on.
//
// The reflection templates (Schema.h) are not in here: the .cpp files that describe or register
// types include them, so that a change to them rebuilds only those.
#include "platform/core/Assert.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/Enum.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/MethodCall.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/SchemaFwd.h"
#include "platform/core/System.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
