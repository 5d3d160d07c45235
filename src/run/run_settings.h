// What the run's steps read, fixed before the first of them.
#pragma once

#include "plan/channel_plan.h"
#include "profile/profile.h"
#include "run/startup.h"
#include "selection/parameter_line.h"

namespace run {

struct RunSettings {
    const StartUp& startup;
    const selection::Selection& selection;
    const profile::Profile& profile;
    const plan::ChannelPlan& plan;
};

}  // namespace run
