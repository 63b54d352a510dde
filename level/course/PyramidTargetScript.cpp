/*
 * Flags a standing place as taken or free, whichever unit is passed.
 */
#include "level/course/PyramidTargetScript.h"

void PyramidTargetScript::RunToTarget(Crowd::IGuyController&) {
    taken = true;
}

void PyramidTargetScript::LeaveTarget(Crowd::IGuyController&) {
    taken = false;
}
