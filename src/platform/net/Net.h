#pragma once
// The network package: a reachability ping (Ping.h) and HTTP GET transfers (HttpGet.h). Start at
// this header.
//
// Rules it keeps:
//  - nothing here blocks the frame: every packet is sent and waited for on a worker thread of its
//    own, and the game reads the outcome on the main thread (a ping's done flag, which it polls; a
//    transfer's callback, which the engine's Net stage of the frame calls);
//  - targets and URLs come from settings and default to empty: an empty one is refused at once,
//    so a test or a fresh install sends nothing anywhere;
//  - only http and https are fetched, with connect and total timeouts and a cap on the body;
//  - a worker outlives whoever asked: a ping or transfer dropped before it ends finishes on its
//    own and its result is thrown away.
#include "platform/net/HttpGet.h"
#include "platform/net/Ping.h"
