/*
 * Drops the live roll and the stored pre-roll sound together.
 */
#include "processor/VeskTolvaneProcessor.h"

void VeskTolvaneProcessor::forgetRoll()
{
    liveRoll.reset();
    preRollValues.reset();
    showingPreRoll = false;
}
