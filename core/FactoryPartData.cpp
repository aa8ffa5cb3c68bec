#include "FactoryPartData.h"

namespace vesk::tolvane
{

// Filled by the factory part generator.
const MeasuredPartRow measuredPartRows[] = { { nullptr, nullptr, nullptr } };
const int numMeasuredPartRows = 0;

} // namespace vesk::tolvane
