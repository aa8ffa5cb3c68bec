#pragma once

// A JACK server of the test's own on the dummy driver: a paced sound device on a machine
// with no sound card. Its name is private to the test process, so parallel runs never
// meet, and every JACK client the process opens finds it through JACK_DEFAULT_SERVER.
// It is ended by its process id.
#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vesk::test
{

class JackServer
{
public:
    JackServer() : name ("vesk-test-" + juce::String (getpid()) + "-" + juce::String (counter()++))
    {
        if (! juce::File ("/usr/bin/jackd").existsAsFile())
        {
            ADD_FAILURE() << "no jackd: scripts/setup.sh installs jackd2";
            return;
        }
        setenv ("JACK_DEFAULT_SERVER", name.toRawUTF8(), 1);
        pid = fork();
        if (pid == 0)
        {
            const int quiet = open ("/dev/null", O_WRONLY);
            dup2 (quiet, STDOUT_FILENO);
            dup2 (quiet, STDERR_FILENO);
            execl ("/usr/bin/jackd", "jackd", "-n", name.toRawUTF8(), "--no-realtime", "-d", "dummy", "-r", "48000",
                   "-p", "512", (char*) nullptr);
            _exit (127);
        }
        ready = pid > 0 && run ({ "/usr/bin/jack_wait", "-s", name, "-w", "-t", "10" }).contains ("available");
    }

    ~JackServer()
    {
        if (pid > 0)
        {
            kill (pid, SIGTERM);
            int status = 0;
            for (int tries = 0; tries < 100 && waitpid (pid, &status, WNOHANG) == 0; ++tries)
                juce::Thread::sleep (50);
            if (waitpid (pid, &status, WNOHANG) == 0)
            {
                kill (pid, SIGKILL);
                waitpid (pid, &status, 0);
            }
        }
        unsetenv ("JACK_DEFAULT_SERVER");
    }

    JackServer (const JackServer&) = delete;
    JackServer& operator= (const JackServer&) = delete;

    bool started() const { return ready; }

    // The server's ports, one a line, as jack_lsp lists them.
    juce::StringArray ports() const
    {
        return juce::StringArray::fromLines (run ({ "/usr/bin/jack_lsp", "-s", name }).trim());
    }

    // What a command printed on its standard output.
    static juce::String run (const juce::StringArray& command)
    {
        juce::ChildProcess child;
        if (! child.start (command, juce::ChildProcess::wantStdOut))
            return {};
        const auto out = child.readAllProcessOutput();
        child.waitForProcessToFinish (15000);
        return out;
    }

    const juce::String name;

private:
    static int& counter()
    {
        static int made = 0;
        return made;
    }

    pid_t pid = -1;
    bool ready = false;
};

} // namespace vesk::test
