#pragma once
// Everything game code needs to write main-thread tasks.
#include "platform/async/CancellationToken.h"
#include "platform/async/MainThread.h"
#include "platform/async/Scheduler.h"
#include "platform/async/Task.h"
#include "platform/async/Waits.h"
