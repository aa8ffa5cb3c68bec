#include "processor/vaiven/Ferry.h"

namespace vesk::vaiven
{

int Ferry::kindOf (int index)
{
    using namespace tolvane;
    if ((index >= global::playMode && index <= global::swing) || index >= global::output)
        return untouched;
    return getParamSpec (index).kind == ParamSpec::realKind ? continuous : stepped;
}

Ferry::Ferry()
{
    kind.resize ((size_t) tolvane::numParams);
    for (int i = 0; i < tolvane::numParams; ++i)
        kind[(size_t) i] = kindOf (i);

    for (int s = 0; s < tolvane::numShores; ++s)
    {
        shoreValues[s].assign ((size_t) tolvane::numParams, 0.0f);
        audioValues[s].assign ((size_t) tolvane::numParams, 0.0f);
    }
}

} // namespace vesk::vaiven
