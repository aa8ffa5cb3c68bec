// Parts made from recordings: the analysis runs on the worker, everything else on the
// message thread. The job and the completion it posts hold their own copies of what
// they need and of the liveness flag, and do nothing once the processor has begun to go.
#include "processor/VeskTolvaneProcessor.h"
#include "processor/recordings/FreeName.h"
#include "processor/recordings/PartNames.h"
#include "processor/recordings/RecordingAnalysis.h"
#include "core/params/PartFile.h"

using namespace vesk::tolvane;

namespace
{
    void partAnalysed (VeskTolvaneProcessor& processor, int pad, int body, const juce::File& recording,
                       const Analysed& result, const VeskTolvaneProcessor::PartMade& done)
    {
        processor.listening = false;
        if (! result.ok)
        {
            if (done)
                done (false, result.error);
            return;
        }

        const auto folder = getUserPartFolder();
        const bool folderReady = folder.createDirectory().wasOk();
        const auto name = freeName (folder, partNameFor (recording), ".part", " ");
        const bool saved = folderReady && savePartFile (folder.getChildFile (name + ".part"), name, result.part);

        // The sound the user asked for is kept even when its file cannot be: it goes on
        // the body either way, and the caller learns that it was not saved.
        processor.setPart (pad, body, { name, "MINE", result.part });
        if (! done)
            return;
        if (saved)
            done (true, name);
        else
            done (false, VeskTolvaneProcessor::notSavedPrefix
                             + juce::String ("THE PART COULD NOT BE WRITTEN TO ") + folder.getFullPathName());
    }
} // namespace

void VeskTolvaneProcessor::makePartFromFile (int pad, int body, const juce::File& recording, PartMade done)
{
    listening = true;
    pool.addJob ([this, pad, body, recording, done = std::move (done), flag = alive]
    {
        if (! flag->load())
            return;
        auto result = analyseRecording (recording);
        juce::MessageManager::callAsync ([this, pad, body, recording, done, flag, result = std::move (result)]
        {
            if (flag->load())
                partAnalysed (*this, pad, body, recording, result, done);
        });
    });
}
