#pragma once

namespace vesk::tolvane
{

// One measured factory part as stored: name, family and the part's text form.
struct MeasuredPartRow
{
    const char* name;
    const char* family;
    const char* text;
};

extern const MeasuredPartRow measuredPartRows[];
extern const int numMeasuredPartRows;

} // namespace vesk::tolvane
