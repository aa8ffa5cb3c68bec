// A JACK recorder for the end-to-end runs: records the given ports for some seconds into
// a 32-bit float WAV file and writes, beside it, when each block was processed, so that
// what the recording holds can be set against what was done to the program at the same
// moment (keys sent, clicks).
//
// Usage: vesk_jack_record OUT.wav SECONDS PORT...
// The server is the one JACK_DEFAULT_SERVER names. OUT.wav.blocks gets one line a block:
// the block's first frame in the recording and the wall-clock time (CLOCK_REALTIME, in
// nanoseconds) at which the recorder was handed it, the same cycle in which the program
// made it.
//
// A busy machine makes the server lose cycles (an xrun: some client, the program or the
// recorder, came too late). The frames of a cycle the recorder missed stay silent in the
// recording, so that what comes after stands at its time; the recording is written all
// the same, but it measures nothing the program did, so the recorder then says how many
// cycles were lost and ends with status 3, for the run to record again.
#include <jack/jack.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

struct Block
{
    std::int64_t frame;
    std::int64_t nanoseconds;
};

struct Recorder
{
    jack_client_t* client = nullptr;
    std::vector<jack_port_t*> ports;
    std::vector<float> frames; // interleaved
    std::vector<Block> blocks;
    std::size_t wanted = 0;           // frames per channel
    std::atomic<std::size_t> done { 0 }; // frames per channel written so far
    std::atomic<std::size_t> blockCount { 0 };
    std::atomic<int> xruns { 0 };             // told by the server
    std::atomic<std::int64_t> lostFrames { 0 }; // of cycles the recorder was not run in
    std::int64_t nextCycle = -1;              // the server's frame time the next cycle should start at
};

int xrun (void* arg)
{
    static_cast<Recorder*> (arg)->xruns.fetch_add (1, std::memory_order_relaxed);
    return 0;
}

std::int64_t wallNow()
{
    timespec t {};
    clock_gettime (CLOCK_REALTIME, &t);
    return (std::int64_t) t.tv_sec * 1000000000 + t.tv_nsec;
}

int process (jack_nframes_t n, void* arg)
{
    auto& r = *static_cast<Recorder*> (arg);
    auto at = r.done.load (std::memory_order_relaxed);
    if (at >= r.wanted)
        return 0;
    // Cycles the server ran without the recorder leave their frames silent here.
    const auto cycle = (std::int64_t) jack_last_frame_time (r.client);
    if (r.nextCycle >= 0 && cycle > r.nextCycle)
    {
        const auto lost = cycle - r.nextCycle;
        r.lostFrames.fetch_add (lost, std::memory_order_relaxed);
        at = std::min (r.wanted, at + (std::size_t) lost);
        r.done.store (at, std::memory_order_release);
        if (at >= r.wanted)
            return 0;
    }
    r.nextCycle = cycle + (std::int64_t) n;
    const auto channels = r.ports.size();
    const auto count = std::min<std::size_t> (n, r.wanted - at);
    if (const auto b = r.blockCount.load (std::memory_order_relaxed); b < r.blocks.size())
    {
        r.blocks[b] = { (std::int64_t) at, wallNow() };
        r.blockCount.store (b + 1, std::memory_order_relaxed);
    }
    for (std::size_t c = 0; c < channels; ++c)
    {
        const auto* in = static_cast<const float*> (jack_port_get_buffer (r.ports[c], n));
        for (std::size_t i = 0; i < count; ++i)
            r.frames[(at + i) * channels + c] = in[i];
    }
    r.done.store (at + count, std::memory_order_release);
    return 0;
}

void put32 (std::FILE* f, std::uint32_t v) { std::fwrite (&v, 4, 1, f); }
void put16 (std::FILE* f, std::uint16_t v) { std::fwrite (&v, 2, 1, f); }

bool writeWav (const std::string& path, const std::vector<float>& frames, std::size_t channels, std::size_t count,
               std::uint32_t rate)
{
    std::FILE* f = std::fopen (path.c_str(), "wb");
    if (f == nullptr)
        return false;
    const auto bytes = (std::uint32_t) (count * channels * 4);
    std::fwrite ("RIFF", 1, 4, f);
    put32 (f, 36 + bytes);
    std::fwrite ("WAVEfmt ", 1, 8, f);
    put32 (f, 16);
    put16 (f, 3); // IEEE float
    put16 (f, (std::uint16_t) channels);
    put32 (f, rate);
    put32 (f, rate * (std::uint32_t) channels * 4);
    put16 (f, (std::uint16_t) (channels * 4));
    put16 (f, 32);
    std::fwrite ("data", 1, 4, f);
    put32 (f, bytes);
    std::fwrite (frames.data(), 4, count * channels, f);
    return std::fclose (f) == 0;
}

} // namespace

int main (int argc, char** argv)
{
    if (argc < 4)
    {
        std::fprintf (stderr, "usage: %s OUT.wav SECONDS PORT...\n", argv[0]);
        return 2;
    }
    const std::string out = argv[1];
    const double seconds = std::atof (argv[2]);

    jack_status_t status {};
    const auto name = "vesk-record-" + std::to_string (getpid());
    jack_client_t* client = jack_client_open (name.c_str(), JackNoStartServer, &status);
    if (client == nullptr)
    {
        std::fprintf (stderr, "vesk_jack_record: no JACK server (status 0x%x)\n", (unsigned) status);
        return 1;
    }

    Recorder r;
    r.client = client;
    const auto rate = jack_get_sample_rate (client);
    r.wanted = (std::size_t) std::llround (seconds * rate);
    for (int i = 3; i < argc; ++i)
    {
        const auto portName = "in_" + std::to_string (i - 2);
        auto* port = jack_port_register (client, portName.c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
        if (port == nullptr)
        {
            std::fprintf (stderr, "vesk_jack_record: cannot make %s\n", portName.c_str());
            return 1;
        }
        r.ports.push_back (port);
    }
    r.frames.assign (r.wanted * r.ports.size(), 0.0f);
    r.blocks.resize (r.wanted / 16 + 16);
    jack_set_process_callback (client, process, &r);
    jack_set_xrun_callback (client, xrun, &r);

    if (jack_activate (client) != 0)
    {
        std::fprintf (stderr, "vesk_jack_record: cannot activate\n");
        return 1;
    }
    // The server connects only the ports of a running client; the blocks before the
    // connection hold silence.
    for (int i = 3; i < argc; ++i)
        if (jack_connect (client, argv[i], jack_port_name (r.ports[(size_t) (i - 3)])) != 0)
        {
            std::fprintf (stderr, "vesk_jack_record: cannot connect %s\n", argv[i]);
            jack_client_close (client);
            return 1;
        }

    // The recording's own length, and as long again for a server that falls behind.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double> (2.0 * seconds + 5.0);
    while (r.done.load (std::memory_order_acquire) < r.wanted && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    jack_deactivate (client);
    jack_client_close (client);

    const auto got = r.done.load (std::memory_order_acquire);
    if (got < r.wanted)
    {
        std::fprintf (stderr, "vesk_jack_record: %zu of %zu frames in %.0f s\n", got, r.wanted, 2.0 * seconds + 5.0);
        return 1;
    }
    if (! writeWav (out, r.frames, r.ports.size(), got, rate))
    {
        std::fprintf (stderr, "vesk_jack_record: cannot write %s\n", out.c_str());
        return 1;
    }
    std::FILE* f = std::fopen ((out + ".blocks").c_str(), "w");
    if (f == nullptr)
        return 1;
    for (std::size_t b = 0; b < r.blockCount.load(); ++b)
        std::fprintf (f, "%lld %lld\n", (long long) r.blocks[b].frame, (long long) r.blocks[b].nanoseconds);
    std::fclose (f);
    std::printf ("vesk_jack_record: %zu frames of %zu channels at %u Hz\n", got, r.ports.size(), (unsigned) rate);
    if (const auto xruns = r.xruns.load(), lost = (int) r.lostFrames.load(); xruns > 0 || lost > 0)
    {
        std::printf ("vesk_jack_record: the server lost cycles while recording: %d xruns, %d frames not handed to the recorder\n",
                     xruns, lost);
        return 3;
    }
    return 0;
}
