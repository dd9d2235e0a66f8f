#pragma once

#include "services/IconService.h"
#include "settings/KorSystemPar.h"
#include "settings/UserPar.h"
#include "system/LinuxPlatform.h"
#include "tree/StdTree.h"

// The parameters and the empty tree every benchmark builds on.
struct TBenchTree {
    TkorSystemPar SystemPar;
    TUserPar UserPar;
    TLinuxPlatform Platform;
    IIconService Icons;
    TStdTree Tree{SystemPar, UserPar, Platform, Icons};
};
