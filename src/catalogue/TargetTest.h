// SPDX-License-Identifier: MIT
#pragma once
#include "catalogue/CopyCatalogue.h"
#include "catalogue/OnlineTargets.h"

#include <QString>

// A stored target (a row of 联机目标) as the client asks it.
CopyTarget copyTargetOf(const OnlineTarget &target);

// The editor's "测试": connects to the target and runs a known search (a title word
// that most catalogues hold: "中国" for CNMARC, "history" for MARC 21), within 10 seconds.
// True with *message saying how many records it found, also none; false with *message
// saying why the target could not be asked.
bool testTarget(const OnlineTarget &target, QString *message);
