#include "editor/app/QuietJack.h"

#include <dlfcn.h>
#include <initializer_list>

namespace vesk::brask
{

void quietenJack()
{
    // The same library the framework loads when it looks for devices; kept loaded, as
    // the framework keeps it, so the handlers stay.
    auto* jack = dlopen ("libjack.so.0", RTLD_LAZY);
    if (jack == nullptr)
        jack = dlopen ("libjack.so", RTLD_LAZY);
    if (jack == nullptr)
        return;

    using Handler = void (*) (const char*);
    using SetHandler = void (*) (Handler);
    const Handler nowhere = [] (const char*) {};
    for (const char* setter : { "jack_set_error_function", "jack_set_info_function" })
        if (auto set = reinterpret_cast<SetHandler> (dlsym (jack, setter)))
            set (nowhere);
}

} // namespace vesk::brask
