// The message thread's half of REC IN: arming and stopping, and landing a finished take
// as a WAV file in Takes that then becomes a part on the next body still empty.
#include "processor/VeskTolvaneProcessor.h"
#include "processor/takes/TakeFile.h"
#include "core/factory/FactoryParts.h"

using namespace vesk::tolvane;

namespace
{
    juce::String padAndSide (int pad, int body)
    {
        return "PAD " + juce::String (pad + 1) + (body == 0 ? " A" : " B");
    }
} // namespace

void VeskTolvaneProcessor::toggleRecIn (int ontoB)
{
    const int state = takeState.load();
    if (state == 1 || state == 2)
    {
        int armed = 1;
        if (takeState.compare_exchange_strong (armed, 0))
        {
            say ("REC IN  |  STOPPED BEFORE ANY SOUND CAME IN");
            return;
        }
        int recording = 2;
        takeState.compare_exchange_strong (recording, 3); // the timer lands it
        return;
    }

    // Arming starts a new take over the buffer: a take that still waits for the
    // timer is landed first, so nothing recorded is ever lost.
    if (state == 3)
        landTake();

    takeBody = ontoB != 0 ? 1 : 0;
    if (takeBuffer.getNumSamples() == 0)
    {
        say ("REC IN  |  NO AUDIO RUNNING YET");
        return;
    }

    takeWritten = 0;
    takeState = 1;
    if (const auto body = nextEmptyBody())
        say ("REC IN  |  WAITING FOR SOUND  |  ONTO " + padAndSide (body->first, body->second));
    else
        say ("REC IN  |  WAITING FOR SOUND  |  EVERY BODY IS FULL: ONTO " + padAndSide (held.selectedPad, takeBody)
             + " (UNDO BRINGS BACK WHAT WAS THERE)");
}

void VeskTolvaneProcessor::landTake()
{
    if (takeState.load() != 3)
        return;

    const int numFrames = juce::jmin (takeWritten.load(), takeBuffer.getNumSamples());
    if (numFrames <= 0)
    {
        takeState = 0;
        return;
    }

    juce::AudioBuffer<float> take (2, numFrames);
    for (int channel = 0; channel < 2; ++channel)
        take.copyFrom (channel, 0, takeBuffer, channel, 0, numFrames);
    takeState = 0;

    const auto folder = getTakeFolder();
    folder.createDirectory();
    const auto file = takeFileFor (folder, juce::Time::getCurrentTime());
    if (! writeTake (file, take, numFrames, takeRate))
    {
        say ("REC IN  |  THE TAKE COULD NOT BE WRITTEN TO " + folder.getFullPathName());
        return;
    }

    const auto body = nextEmptyBody().value_or (std::pair { held.selectedPad, takeBody });
    const auto where = padAndSide (body.first, body.second);
    say ("REC IN  |  LISTENING TO " + file.getFileNameWithoutExtension() + " ...");

    // Runs only while the processor lives, so this stays valid.
    makePartFromFile (body.first, body.second, file, [this, where] (bool ok, const juce::String& text)
    {
        if (ok)
            say ("REC IN  |  " + text + " ON " + where + "  |  THE TAKE IS IN TAKES  |  UNDO TAKES IT OFF");
        else if (text.startsWith (notSavedPrefix)) // the part is on the body, only its file is missing
            say ("REC IN  |  PART ON " + where + "  |  " + text + "  |  THE TAKE IS KEPT IN TAKES");
        else
            say ("REC IN  |  NO PART  |  " + text + "  |  THE TAKE IS KEPT IN TAKES");
    });
}

std::optional<std::pair<int, int>> VeskTolvaneProcessor::nextEmptyBody() const
{
    const auto& empty = getFactoryParts().front();
    for (int body = 0; body < 2; ++body)
        for (int pad = 0; pad < numPads; ++pad)
        {
            const auto& part = held.parts[pad][body];
            if (part.name == empty.name && part.family == empty.family)
                return std::pair { pad, body };
        }
    return std::nullopt;
}
