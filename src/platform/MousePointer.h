#pragma once
// The pointer over the program's windows: the hourglass during long steps, else the normal one.
// One setting for the whole program, as the classic screen object has it: however often the
// hourglass was asked for, one call puts the normal pointer back.
namespace MousePointer {

void hourglass();
void normal();
bool isHourglass();

} // namespace MousePointer
