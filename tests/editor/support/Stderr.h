#pragma once

// What the process writes to its standard error while some work runs.
#include <cstdio>
#include <string>
#include <unistd.h>

namespace vesk::test
{

template <typename Work>
std::string stderrOf (Work&& work)
{
    std::fflush (stderr);
    auto* file = std::tmpfile();
    const int kept = dup (STDERR_FILENO);
    dup2 (fileno (file), STDERR_FILENO);
    work();
    std::fflush (stderr);
    dup2 (kept, STDERR_FILENO);
    close (kept);
    std::string text;
    std::rewind (file);
    for (int c; (c = std::fgetc (file)) != EOF;)
        text += (char) c;
    std::fclose (file);
    return text;
}

} // namespace vesk::test
